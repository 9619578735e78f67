#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/util/Exceptions.h"
#include "timecontrol/reflection/MemberKind.h"
#include "timecontrol/reflection/MemberValue.h"

namespace timecontrol {

// One member that can be read and written by name: a field or a property of a class.
struct MemberAccessor {
    MemberKind kind = MemberKind::None;
    std::string name;
    const std::type_info* owner = nullptr;  // the class that declares it
    std::string ownerName;                  // its name, for messages
    std::size_t valueIndex = 0;             // the MemberValue alternative it holds
    bool (*matches)(engine::Object&);       // whether an object is of the declaring class
    std::function<MemberValue(engine::Object&)> get;
    std::function<void(engine::Object&, const MemberValue&)> set;
};

// The members that data may name, registered by their classes: C++ has no reflection, so each
// class lists the fields and properties it lets a member recorder reach.
class MemberRegistry {
  public:
    // Register a field; registering a name of the class again replaces it.
    template <class Owner, class T>
    static void RegisterField(std::string name, T Owner::*field) {
        Add(MakeAccessor<Owner, T>(
            MemberKind::Field, std::move(name),
            [field](engine::Object& object) { return static_cast<Owner&>(object).*field; },
            [field](engine::Object& object, T value) {
                static_cast<Owner&>(object).*field = std::move(value);
            }));
    }
    // Register a property read and written through the class's own operations.
    template <class Owner, class T>
    static void RegisterProperty(std::string name, std::function<T(const Owner&)> get,
                                 std::function<void(Owner&, T)> set) {
        Add(MakeAccessor<Owner, T>(
            MemberKind::Property, std::move(name),
            [get](engine::Object& object) { return get(static_cast<const Owner&>(object)); },
            [set](engine::Object& object, T value) {
                set(static_cast<Owner&>(object), std::move(value));
            }));
    }
    // Return the first member of that name registered for the object's class or a base of it;
    // null when there is none.
    static std::shared_ptr<const MemberAccessor> Find(engine::Object& object,
                                                      std::string_view name);

  private:
    template <class Owner, class T, class Get, class Set>
    static std::shared_ptr<MemberAccessor> MakeAccessor(MemberKind kind, std::string name, Get get,
                                                        Set set) {
        auto accessor = std::make_shared<MemberAccessor>();
        accessor->kind = kind;
        accessor->name = std::move(name);
        accessor->owner = &typeid(Owner);
        accessor->ownerName = engine::detail::DemangledName(typeid(Owner));
        accessor->valueIndex = MemberValue(T{}).index();
        accessor->matches = [](engine::Object& object) {
            return dynamic_cast<Owner*>(&object) != nullptr;
        };
        accessor->get = [get](engine::Object& object) { return MemberValue(get(object)); };
        accessor->set = [set, member = accessor->name](engine::Object& object,
                                                       const MemberValue& value) {
            const T* typed = std::get_if<T>(&value);
            if (typed == nullptr) {
                throw engine::InvalidCastException("Member '" + member + "' holds a " +
                                                   MemberValueTypeName(MemberValue(T{})) +
                                                   ", not a " + MemberValueTypeName(value));
            }
            set(object, *typed);
        };
        return accessor;
    }
    static void Add(std::shared_ptr<MemberAccessor> accessor);
};

}  // namespace timecontrol
