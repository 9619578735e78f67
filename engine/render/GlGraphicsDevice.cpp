/*
 * Turns draw calls into OpenGL calls and keeps the GL objects behind shaders, textures, render
 * textures and meshes in step with those assets. Each asset carries a GpuResource; a device id or
 * version that does not match makes the next use compile, upload or rebuild, so nothing has to be
 * loaded ahead of a draw. A frame calls BeginTarget, then Clear, SetViewProjection and
 * SetFrameGeometry as needed, and then Draw, which reads the state those calls left. Names of live
 * objects sit in one container per kind, which Release, the destructor and liveObjects share.
 */
#include "engine/render/GlGraphicsDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

constexpr int kBuiltinViewProjection = 1;
constexpr int kBuiltinObjectToWorld = 2;
// More texture units than any of our shaders samples; GL 3.3 guarantees 16.
constexpr int kMaxTextureUnits = 16;
// Uniform arrays beyond this are not ours; a bound for the scratch buffer.
constexpr int kMaxUniformArray = 4096;

// Mipmapped filters may be asked for only when the texture has a full mip chain; without one GL
// treats the texture as incomplete and it samples as black. So Trilinear on a render texture,
// which passes false, comes out as GL_LINEAR, while on an uploaded image it becomes
// GL_LINEAR_MIPMAP_LINEAR.
GLint MinFilter(FilterMode mode, bool mipmapped) {
    switch (mode) {
        case FilterMode::Point:
            return mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        case FilterMode::Bilinear:
            return mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        case FilterMode::Trilinear:
            return mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    }
    // Reached when mode holds a value outside the enumerators.
    return GL_LINEAR;
}

// Acts on whatever texture is bound to GL_TEXTURE_2D on the active unit, so callers bind theirs
// first. The settings are stored in the texture object and need no repeating per draw.
void ApplySampling(FilterMode mode, bool mipmapped) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(mode, mipmapped));
    // Magnification reads the base level alone and has no mipmap variants, so Trilinear and
    // Bilinear are the same here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    mode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero and is 0 when there is no log. One byte at least
    // keeps the buffer a valid empty string in that case.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    // Going through c_str cuts the result at the first zero, which drops the terminator GL wrote
    // into the buffer.
    return log.c_str();
}

// Both stages come from one source text, which picks its half by testing VERTEX or FRAGMENT.
// Returns 0 on failure, after logging; otherwise the caller owns the shader object and must delete
// it.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& shaderName) {
    const std::string define =
        stage == GL_VERTEX_SHADER ? "#define VERTEX\n" : "#define FRAGMENT\n";
    const std::string text = "#version 330 core\n" + define + "#line 1\n" + source;
    const char* parts[] = {text.c_str()};
    GLuint object = glCreateShader(stage);
    glShaderSource(object, 1, parts, nullptr);
    glCompileShader(object);
    GLint ok = 0;
    glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        Debug::LogError("Shader '" + shaderName + "' (" +
                        (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                        ") does not compile: " + InfoLog(object, false));
        glDeleteShader(object);
        return 0;
    }
    return object;
}

// Floats per element of a uniform, used to size and fill the scratch buffer. Scalars, integers and
// types not listed count as 1.
int Components(GLenum type) {
    switch (type) {
        case GL_FLOAT_VEC2:
            return 2;
        case GL_FLOAT_VEC3:
            return 3;
        case GL_FLOAT_VEC4:
            return 4;
        default:
            return 1;
    }
}

}  // namespace

GlGraphicsDevice::GlGraphicsDevice() {
    glGenBuffers(1, &frameVertices_);
    glGenBuffers(1, &frameIndices_);
    // Names go into the sets as soon as they are made; the destructor frees what the sets hold,
    // and Release refuses names that are not in them.
    buffers_.insert(frameVertices_);
    buffers_.insert(frameIndices_);
    frameArray_ = MakeVertexArray(frameVertices_, frameIndices_);

    // SetUniform binds this single white texel for samplers that have no texture, so they read 1
    // in each channel at every coordinate.
    glGenTextures(1, &whiteTexture_);
    textures_.insert(whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    ApplySampling(FilterMode::Point, false);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends over what is there; alpha accumulates coverage, so a render texture's
    // alpha tells what was drawn into it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Rows are read and written with no padding between them, which matches the contiguous pixel
    // vectors used for uploads and ReadPixels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GlGraphicsDevice::~GlGraphicsDevice() {
    for (const auto& [name, program] : programs_)
        glDeleteProgram(name);
    for (unsigned name : vertexArrays_)
        glDeleteVertexArrays(1, &name);
    for (unsigned name : buffers_)
        glDeleteBuffers(1, &name);
    for (unsigned name : framebuffers_)
        glDeleteFramebuffers(1, &name);
    for (unsigned name : renderbuffers_)
        glDeleteRenderbuffers(1, &name);
    for (unsigned name : textures_)
        glDeleteTextures(1, &name);
}

// Records the Vertex layout for a pair of buffers, so a draw needs to bind just the array.
// Attribute numbers 0, 1 and 2 must agree with the names Compile binds before linking.
unsigned GlGraphicsDevice::MakeVertexArray(unsigned vertexBuffer, unsigned indexBuffer) {
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    vertexArrays_.insert(array);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The index buffer binding is part of the vertex array's state, so this must come after
    // glBindVertexArray. The vertex buffer is captured differently, by each glVertexAttribPointer
    // call below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // The four colour bytes are normalised on the way in: 255 reaches the shader as 1.0 and 51 as
    // 0.2.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Unbinding keeps a later index buffer binding from changing this array by accident.
    glBindVertexArray(0);
    return array;
}

void GlGraphicsDevice::BeginTarget(RenderTexture* target, PixelRect viewport, int windowWidth,
                                   int windowHeight) {
    static_cast<void>(windowWidth);
    static_cast<void>(windowHeight);
    unsigned framebuffer = windowFramebuffer_;
    if (target != nullptr) {
        // Prepare comes before the bind because it may replace the framebuffer when the size has
        // changed, and it rebinds the previous target before it returns.
        Prepare(*target);
        framebuffer = target->gpu().secondary;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Prepare and ReadPixels bind other framebuffers for a moment and return to this one, so each
    // lasting change of target has to be recorded here.
    boundFramebuffer_ = framebuffer;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // The rectangle is just stored at this point; Clear switches the scissor test on around its
    // own work. glClear ignores the viewport, which is why both are set.
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
}

void GlGraphicsDevice::Clear(bool colour, bool depth, Color value) {
    GLbitfield bits = 0;
    if (colour) bits |= GL_COLOR_BUFFER_BIT;
    if (depth) bits |= GL_DEPTH_BUFFER_BIT;
    if (bits == 0) return;
    // The scissor keeps a camera's clear inside its own viewport.
    glEnable(GL_SCISSOR_TEST);
    glClearColor(value.r, value.g, value.b, value.a);
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

void GlGraphicsDevice::SetFrameGeometry(std::span<const Vertex> vertices,
                                        std::span<const std::uint32_t> indices) {
    // The array has to be bound first: GL_ELEMENT_ARRAY_BUFFER refers to the bound array's index
    // buffer, and with a mesh's array still bound the indices would land in that mesh.
    glBindVertexArray(frameArray_);
    glBindBuffer(GL_ARRAY_BUFFER, frameVertices_);
    // A fresh store each time: the driver need not wait for last frame's draws to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
                 indices.data(), GL_STREAM_DRAW);
}

bool GlGraphicsDevice::Compile(const Shader& shader, Program& program) {
    // Both stages are compiled before either result is checked, so a shader with errors in both
    // halves logs both at once.
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, shader.source(), shader.name());
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, shader.source(), shader.name());
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        if (fragment != 0) glDeleteShader(fragment);
        return false;
    }
    const GLuint name = glCreateProgram();
    glAttachShader(name, vertex);
    glAttachShader(name, fragment);
    // Locations take effect at link time, so these calls must precede glLinkProgram.
    glBindAttribLocation(name, 0, "a_Position");
    glBindAttribLocation(name, 1, "a_TexCoord");
    glBindAttribLocation(name, 2, "a_Color");
    glLinkProgram(name);
    // The program keeps attached shaders alive; deleting them here marks them to go when the
    // program does, whether linking worked or not.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        Debug::LogError("Shader '" + shader.name() + "' does not link: " + InfoLog(name, true));
        glDeleteProgram(name);
        return false;
    }
    program.name = name;
    GLint count = 0;
    glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
    // The uniforms are listed once, at link time, so a draw walks a ready list instead of asking
    // GL for names. Property ids are resolved here too, which leaves SetUniform with integer
    // lookups.
    for (GLint i = 0; i < count; ++i) {
        char buffer[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(name, static_cast<GLuint>(i), sizeof(buffer), &length, &size, &type,
                           buffer);
        std::string uniformName(buffer, static_cast<std::size_t>(length));
        // With an array of 8, "_Weights[0]" is listed with size 8 and kept as "_Weights", the name
        // a material sets it by. "_Lights[0].pos" has more after the bracket and is skipped.
        if (const auto bracket = uniformName.find('['); bracket != std::string::npos) {
            // Only an array's first element is listed with its full length; members of
            // structs and nested arrays are not ours.
            if (uniformName.compare(bracket, std::string::npos, "[0]") != 0) continue;
            uniformName.resize(bracket);
        }
        Uniform uniform{};
        uniform.location = glGetUniformLocation(name, uniformName.c_str());
        // Built-in variables and members of uniform blocks are active but have no location to set.
        if (uniform.location < 0) continue;
        uniform.type = type;
        uniform.size = std::min<GLint>(size, kMaxUniformArray);
        if (uniformName == "_ViewProjection") {
            uniform.builtin = kBuiltinViewProjection;
            // SetUniform handles the built-ins before it looks up a property, so this -1 is not
            // searched for.
            uniform.property = -1;
        } else if (uniformName == "_ObjectToWorld") {
            uniform.builtin = kBuiltinObjectToWorld;
            uniform.property = -1;
        } else {
            uniform.property = Shader::PropertyToID(uniformName);
        }
        program.uniforms.push_back(uniform);
    }
    return true;
}

// Compiles on first use and returns null for a shader that cannot be used. The device id alone
// decides, with no version check, so a changed source is picked up only after Release has cleared
// the resource.
const GlGraphicsDevice::Program* GlGraphicsDevice::ProgramFor(const Shader& shader) {
    GpuResource& gpu = shader.gpu();
    if (gpu.device == id()) {
        const auto found = programs_.find(gpu.primary);
        // Program 0 records a shader that failed: the error is logged once, not every frame.
        return found != programs_.end() ? &found->second : nullptr;
    }
    gpu = {};
    // The device id is stored before compiling, so a failure leaves this id with primary 0, the
    // mark the lookup above turns into null.
    gpu.device = id();
    Program program;
    if (!Compile(shader, program)) return nullptr;
    gpu.primary = program.name;
    return &(programs_[program.name] = std::move(program));
}

// Returns a name whose contents are current, uploading or rebuilding first if needed. That may
// bind textures on the active unit, so the caller selects its unit beforehand.
unsigned GlGraphicsDevice::TextureName(const Texture& texture) {
    if (auto* target = dynamic_cast<const RenderTexture*>(&texture)) {
        Prepare(const_cast<RenderTexture&>(*target));
        return target->gpu().primary;
    }
    if (texture.gpu().device != id() || texture.gpu().version != texture.version()) Upload(texture);
    return texture.gpu().primary;
}

// Replaces the whole image under the same GL name whenever the version differs. The resource of
// another device is overwritten without deleting, since those names belong to that device.
void GlGraphicsDevice::Upload(const Texture& texture) {
    GpuResource& gpu = texture.gpu();
    if (gpu.device != id()) {
        gpu = {};
        gpu.device = id();
        glGenTextures(1, &gpu.primary);
        textures_.insert(gpu.primary);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.primary);
    const auto* image = dynamic_cast<const Texture2D*>(&texture);
    const bool mipmapped = texture.filterMode() == FilterMode::Trilinear;
    if (image != nullptr) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image->pixels().data());
        if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    }
    // Images alone get a mip chain above, so other textures must fall back to a filter without
    // mipmaps.
    ApplySampling(texture.filterMode(), mipmapped && image != nullptr);
    gpu.version = texture.version();
    gpu.width = texture.width();
    gpu.height = texture.height();
}

// Size decides whether the objects are rebuilt: a new version at the same size just reapplies the
// sampling and keeps the pixels, while a new width or height discards them.
void GlGraphicsDevice::Prepare(RenderTexture& texture) {
    GpuResource& gpu = texture.gpu();
    if (gpu.device == id() && gpu.width == texture.width() && gpu.height == texture.height()) {
        if (gpu.version != texture.version()) {
            glBindTexture(GL_TEXTURE_2D, gpu.primary);
            ApplySampling(texture.filterMode(), false);
            gpu.version = texture.version();
        }
        return;
    }
    // Frees the objects of the old size. If the old framebuffer was the current target, Release
    // moves boundFramebuffer_ to the window's, so the rebind at the end does not name a deleted
    // object.
    Release(gpu, GpuKind::RenderTarget);
    gpu.device = id();
    gpu.width = texture.width();
    gpu.height = texture.height();
    gpu.version = texture.version();
    glGenTextures(1, &gpu.primary);
    textures_.insert(gpu.primary);
    glBindTexture(GL_TEXTURE_2D, gpu.primary);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    ApplySampling(texture.filterMode(), false);
    glGenFramebuffers(1, &gpu.secondary);
    framebuffers_.insert(gpu.secondary);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.secondary);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.primary, 0);
    // A depth of 0 means no depth buffer. From 1 to 16 a 16-bit one is made, and above that a
    // 24-bit one, so 24 and 32 give the same format.
    if (texture.depth() > 0) {
        glGenRenderbuffers(1, &gpu.tertiary);
        renderbuffers_.insert(gpu.tertiary);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.tertiary);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              texture.depth() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              gpu.width, gpu.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  gpu.tertiary);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("Render texture '" + texture.name() + "' is not complete on this driver");
    glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer_);
}

void GlGraphicsDevice::Upload(const Mesh& mesh) {
    GpuResource& gpu = mesh.gpu();
    if (gpu.device != id()) {
        gpu = {};
        gpu.device = id();
        glGenBuffers(1, &gpu.primary);
        glGenBuffers(1, &gpu.secondary);
        buffers_.insert(gpu.primary);
        buffers_.insert(gpu.secondary);
        gpu.tertiary = MakeVertexArray(gpu.primary, gpu.secondary);
    }
    const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // Bound before the index upload for the same reason as in SetFrameGeometry. An existing array
    // stays valid because the buffer names do not change.
    glBindVertexArray(gpu.tertiary);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.primary);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size_bytes()),
                 mesh.vertices().data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size_bytes()),
                 mesh.triangles().data(), usage);
    gpu.version = mesh.version();
}

// Does nothing for resources of another device. Erasing from the set first makes each name
// deletable once, and the reset at the end makes a second call harmless.
void GlGraphicsDevice::Release(GpuResource& resource, GpuKind kind) {
    if (resource.device != id()) return;
    switch (kind) {
        case GpuKind::Texture:
        case GpuKind::RenderTarget:
            if (resource.primary != 0 && textures_.erase(resource.primary) != 0)
                glDeleteTextures(1, &resource.primary);
            if (resource.secondary != 0 && framebuffers_.erase(resource.secondary) != 0) {
                // GL falls back to framebuffer 0 when the bound one is deleted, but
                // windowFramebuffer_ may be another one, so the switch is made explicitly.
                if (boundFramebuffer_ == resource.secondary) {
                    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer_);
                    boundFramebuffer_ = windowFramebuffer_;
                }
                glDeleteFramebuffers(1, &resource.secondary);
            }
            if (resource.tertiary != 0 && renderbuffers_.erase(resource.tertiary) != 0)
                glDeleteRenderbuffers(1, &resource.tertiary);
            break;
        case GpuKind::Mesh:
            if (resource.tertiary != 0 && vertexArrays_.erase(resource.tertiary) != 0)
                glDeleteVertexArrays(1, &resource.tertiary);
            for (unsigned* buffer : {&resource.primary, &resource.secondary}) {
                if (*buffer != 0 && buffers_.erase(*buffer) != 0) glDeleteBuffers(1, buffer);
            }
            break;
        case GpuKind::Program:
            if (resource.primary != 0 && programs_.erase(resource.primary) != 0)
                glDeleteProgram(resource.primary);
            break;
    }
    resource = {};
}

// Sets one uniform of the program in use. The material's value wins over a global one. textureUnit
// starts at 0 for each draw and moves on by one per sampler, so samplers do not share a unit.
void GlGraphicsDevice::SetUniform(const Uniform& uniform, const DrawCall& call, int& textureUnit) {
    if (uniform.builtin == kBuiltinViewProjection) {
        glUniformMatrix4fv(uniform.location, 1, GL_FALSE, viewProjection_.m.data());
        return;
    }
    if (uniform.builtin == kBuiltinObjectToWorld) {
        glUniformMatrix4fv(uniform.location, 1, GL_FALSE, call.objectToWorld.m.data());
        return;
    }
    const ShaderValue* value = call.material->Find(uniform.property);
    if (value == nullptr) value = Shader::GetGlobal(uniform.property);

    if (uniform.type == GL_SAMPLER_2D) {
        if (textureUnit >= kMaxTextureUnits) return;
        const Texture* texture = value != nullptr ? value->texture.get() : nullptr;
        // The draw's own texture replaces just the main one; other samplers still get theirs from
        // the material or the globals.
        if (call.texture != nullptr && uniform.property == Material::MainTexId())
            texture = call.texture;
        // The unit is selected before TextureName runs, so its upload binds touch this unit and
        // not one already filled for an earlier sampler.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
        glBindTexture(GL_TEXTURE_2D, texture != nullptr ? TextureName(*texture) : whiteTexture_);
        glUniform1i(uniform.location, textureUnit);
        ++textureUnit;
        return;
    }
    const int components = Components(uniform.type);
    const auto floats = static_cast<std::size_t>(uniform.size * components);
    // Unset uniforms read 0, never what the previous material left in the program.
    scratch_.assign(floats, 0.0f);
    if (value != nullptr) {
        if (value->kind == ShaderValue::Kind::FloatArray ||
            value->kind == ShaderValue::Kind::VectorArray) {
            const int stride = value->kind == ShaderValue::Kind::VectorArray ? 4 : 1;
            const std::size_t elements = value->array.size() / static_cast<std::size_t>(stride);
            const std::size_t n =
                std::min<std::size_t>(elements, static_cast<std::size_t>(uniform.size));
            // Arrays are copied element by element because strides differ. For a vec3[2] fed 12
            // floats of vectors, elements is 3 and n is 2: scratch 0 to 2 take array 0 to 2, and
            // scratch 3 to 5 take array 4 to 6. Elements beyond the supplied ones stay 0.
            for (std::size_t e = 0; e < n; ++e) {
                for (int c = 0; c < components && c < stride; ++c)
                    scratch_[e * components + c] = value->array[e * stride + c];
            }
        } else {
            for (int c = 0; c < components; ++c)
                scratch_[static_cast<std::size_t>(c)] = value->vector[static_cast<std::size_t>(c)];
        }
    }
    switch (uniform.type) {
        case GL_FLOAT:
            glUniform1fv(uniform.location, uniform.size, scratch_.data());
            break;
        case GL_FLOAT_VEC2:
            glUniform2fv(uniform.location, uniform.size, scratch_.data());
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(uniform.location, uniform.size, scratch_.data());
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(uniform.location, uniform.size, scratch_.data());
            break;
        case GL_INT:
        case GL_BOOL: {
            // Materials store integers as floats, so they are converted back here, dropping
            // fractions.
            std::vector<GLint> ints(scratch_.begin(), scratch_.end());
            glUniform1iv(uniform.location, uniform.size, ints.data());
            break;
        }
        default:
            break;
    }
}

// Resolves program and geometry, sets the uniforms, then draws. A missing material or shader, a
// failed program or an empty range ends the call early, and such calls are not counted.
void GlGraphicsDevice::Draw(const DrawCall& call) {
    if (call.material == nullptr || !call.material->shader()) return;
    const Program* program = ProgramFor(*call.material->shader());
    if (program == nullptr) return;
    GLuint array = frameArray_;
    std::uint32_t first = call.firstIndex;
    std::uint32_t count = call.indexCount;
    if (call.mesh != nullptr) {
        if (call.mesh->triangles().empty()) return;
        if (call.mesh->gpu().device != id() || call.mesh->gpu().version != call.mesh->version())
            Upload(*call.mesh);
        array = call.mesh->gpu().tertiary;
        first = 0;
        count = static_cast<std::uint32_t>(call.mesh->triangles().size());
    }
    if (count == 0) return;
    // glUniform calls write to the program in use, so this must come before the uniform loop.
    glUseProgram(program->name);
    int textureUnit = 0;
    for (const Uniform& uniform : program->uniforms)
        SetUniform(uniform, call, textureUnit);
    glBindVertexArray(array);
    // The last argument is a byte offset into the bound index buffer: a firstIndex of 6 becomes
    // 24.
    glDrawElements(
        call.primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(count),
        GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
    CountDraw();
}

// An empty area returns false and leaves out untouched. After a failed read out has already been
// resized, so callers must go by the result and not by its size.
bool GlGraphicsDevice::ReadPixels(RenderTexture* source, PixelRect area,
                                  std::vector<Color32>& out) {
    if (area.width <= 0 || area.height <= 0) return false;
    // Errors of earlier calls would be taken for this read's.
    while (glGetError() != GL_NO_ERROR) {
    }
    unsigned framebuffer = windowFramebuffer_;
    if (source != nullptr) {
        Prepare(*source);
        framebuffer = source->gpu().secondary;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    out.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer_);
    return glGetError() == GL_NO_ERROR;
}

// The device's own objects are included: right after construction this gives 1 texture, 2 buffers
// and 1 vertex array.
GpuObjectCounts GlGraphicsDevice::liveObjects() const {
    GpuObjectCounts counts;
    counts.textures = static_cast<int>(textures_.size());
    counts.framebuffers = static_cast<int>(framebuffers_.size());
    counts.renderbuffers = static_cast<int>(renderbuffers_.size());
    counts.buffers = static_cast<int>(buffers_.size());
    counts.vertexArrays = static_cast<int>(vertexArrays_.size());
    counts.programs = static_cast<int>(programs_.size());
    return counts;
}

}  // namespace engine
