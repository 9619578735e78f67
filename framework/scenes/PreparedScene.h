#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/util/Exceptions.h"
#include "framework/scenes/SceneRequests.h"

namespace orvo {

// Names the scene a root type lives in. A root class declares it as
//     static constexpr SceneAttribute sceneAttribute{"Main Menu"};
// and its subclasses inherit it.
struct SceneAttribute {
    std::string_view name;
};

// A scene loaded ahead of its showing. The load request brings the scene in and hands it to the
// show request; once the owner marks the instance ready, PollPending runs the show request on
// the loaded scene.
class PreparedScene {
  public:
    virtual ~PreparedScene() = default;

    // The instances waiting to be shown, in the order they were added.
    static std::vector<std::shared_ptr<PreparedScene>>& Pending();
    // Run the show request of every ready instance whose scene is loaded, in list order, and
    // drop those from the list. The shown scene stays loaded.
    static void PollPending();

    std::type_index type;
    std::shared_ptr<SceneLoader> loadRequest;
    std::shared_ptr<SceneShowRequest> showRequest;
    bool ready = false;

  protected:
    // Load the scene of the name; raises ArgumentException for an empty name.
    PreparedScene(std::type_index rootType, std::string_view sceneName);
};

// A prepared scene of the root type Root, whose scene is the one its SceneAttribute names.
// (A template cannot share the name of a class in C++, hence the prefix.)
template <class Root>
class TypedPreparedScene : public PreparedScene {
  public:
    TypedPreparedScene() : PreparedScene(typeid(Root), SceneNameOf()) {}

  private:
    static std::string_view SceneNameOf() {
        if constexpr (requires { Root::sceneAttribute.name; }) {
            return Root::sceneAttribute.name;
        } else {
            throw engine::ArgumentException(std::string("PreparedScene: the root type '") +
                                            typeid(Root).name() + "' names no scene");
        }
    }
};

}  // namespace orvo
