/*
 * Creates an OpenGL context that needs no window and gives it a framebuffer to draw into. Open
 * takes the shared EGL display, makes a context current on it, then builds a colour and a depth
 * renderbuffer and attaches them to the framebuffer. Close undoes this but leaves the display
 * running for the next Open. A non-null context_ is what marks the object as open, for both
 * methods.
 */
#include "engine/platform/OffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "engine/app/Screen.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

// The display is set up once per process and never terminated: terminating unloads the driver,
// whose leftovers then show up as leaks of an unknown module (as with SDL's video, which the
// window keeps up for the same reason).
EGLDisplay SurfacelessDisplay() {
    // The static initializer runs once, so a failure is remembered too: after EGL_NO_DISPLAY,
    // later calls return it again without another try.
    static EGLDisplay display = [] {
        // Asking with EGL_NO_DISPLAY reads the client extensions, which exist before any display
        // does.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            return EGL_NO_DISPLAY;
        EGLDisplay made =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (made == EGL_NO_DISPLAY || eglInitialize(made, &major, &minor) == EGL_FALSE)
            return EGL_NO_DISPLAY;
        return made;
    }();
    return display;
}

}  // namespace

OffscreenContext::~OffscreenContext() {
    Close();
}

bool OffscreenContext::Open() {
    if (context_ != nullptr) return true;
    EGLDisplay display = SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        Debug::LogWarning("OffscreenContext: no surfaceless EGL display");
        return false;
    }
    // EGL creates contexts for the API bound on the calling thread, which starts out as OpenGL ES,
    // so this must come before eglCreateContext.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // Without a matching config a config-less context may still do.
    if (eglChooseConfig(display, configAttributes, &config, 1, &found) == EGL_FALSE || found == 0)
        config = nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT ||
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_FALSE) {
        // The members are not set yet, so Close would do nothing here; the context has to be
        // destroyed by hand.
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        Debug::LogWarning("OffscreenContext: no OpenGL 3.3 core context without a window");
        return false;
    }
    // From here on Close can clean up, which the incomplete framebuffer case below relies on.
    display_ = display;
    context_ = context;

    // Storage takes Screen's size at this moment; a later change of that size reaches the buffers
    // only through Close and a new Open.
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Screen::width(), Screen::height());
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Screen::width(), Screen::height());
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogWarning("OffscreenContext: the offscreen framebuffer is not complete");
        Close();
        return false;
    }
    return true;
}

void OffscreenContext::Close() {
    if (context_ == nullptr) return;
    // GL deletes act on the current context, so they come before it is released below.
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    // A context destroyed while current lives on until it is released, so release it first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    context_ = nullptr;
    display_ = nullptr;
}

}  // namespace engine
