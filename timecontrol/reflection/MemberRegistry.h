#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/util/Exceptions.h"
#include "timecontrol/reflection/MemberKind.h"
#include "timecontrol/reflection/MemberValue.h"

namespace timecontrol {

// The MemberValue alternatives of a method's parameters, in order.
using ParameterTypes = std::vector<std::size_t>;

namespace detail {
template <class T, class Variant>
struct AlternativeIndex;
template <class T, class... Alternatives>
struct AlternativeIndex<T, std::variant<Alternatives...>> {
    static constexpr std::size_t value = [] {
        std::size_t index = 0;
        static_cast<void>(((std::is_same_v<T, Alternatives> ? false : (++index, true)) && ...));
        return index;
    }();
    static_assert(value < sizeof...(Alternatives), "not a value a member can hold");
};
}  // namespace detail

// Return the MemberValue alternative that holds T (std::monostate for void).
template <class T>
constexpr std::size_t MemberValueIndex() {
    if constexpr (std::is_void_v<T>) {
        return 0;
    } else {
        return detail::AlternativeIndex<std::decay_t<T>, MemberValue>::value;
    }
}

// One member that can be read and written by name: a field or a property of a class.
struct MemberAccessor {
    MemberKind kind = MemberKind::None;
    std::string name;
    const std::type_info* owner = nullptr;       // the class that declares it
    std::size_t valueIndex = 0;                  // the MemberValue alternative it holds
    bool (*matches)(engine::Object&) = nullptr;  // whether an object is of that class
    std::function<MemberValue(engine::Object&)> get;
    std::function<void(engine::Object&, const MemberValue&)> set;
};

// One method that can be called by name: of a class, or an extension, a free function whose
// first parameter is the object it extends.
struct MethodAccessor {
    std::string name;
    const std::type_info* owner = nullptr;  // the declaring or the extended class
    bool isExtension = false;
    ParameterTypes parameterTypes;  // without the extended object
    std::size_t returnType = 0;
    bool (*matches)(engine::Object&) = nullptr;
    std::function<MemberValue(engine::Object&, const std::vector<MemberValue>&)> invoke;
};

// The members that data may name, registered by their classes: C++ has no reflection, so each
// class lists the fields, properties and methods it lets data reach. Values are MemberValues.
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
    // Register a method; overloads share a name and differ in their parameter types.
    template <class Owner, class R, class... Args>
    static void RegisterMethod(std::string name, R (Owner::*method)(Args...)) {
        AddMethod(MakeMethod<Owner, R, Args...>(
            std::move(name), false, [method](Owner& object, std::decay_t<Args>... args) {
                return (object.*method)(std::move(args)...);
            }));
    }
    // Register a free function as an extension of its first parameter's class.
    template <class Owner, class R, class... Args>
    static void RegisterExtension(std::string name, R (*function)(Owner&, Args...)) {
        AddMethod(MakeMethod<Owner, R, Args...>(
            std::move(name), true, [function](Owner& object, std::decay_t<Args>... args) {
                return function(object, std::move(args)...);
            }));
    }

    // Return the first field or property of that name registered for the object's class or a
    // base of it; null when there is none.
    static std::shared_ptr<const MemberAccessor> Find(engine::Object& object,
                                                      std::string_view name);
    // Return the methods of that name for the object's class and its bases, then the
    // extensions of it, in registration order.
    static std::vector<std::shared_ptr<const MethodAccessor>> FindMethods(engine::Object& object,
                                                                          std::string_view name);

    // Return the class that registered a member (or is extended) by its full name, else the
    // first by its name without the namespace; null when none is.
    static const std::type_info* FindClass(std::string_view name);

    // Return the one method of that name for the object: with parameter types the one taking
    // exactly those (a class method before an extension), without them the only one of the
    // name. None, or two without parameter types, sets error and returns null.
    static std::shared_ptr<const MethodAccessor> FindMethod(
        engine::Object& object, std::string_view name,
        const std::optional<ParameterTypes>& parameterTypes, std::string& error);

  private:
    template <class Owner>
    static bool Matches(engine::Object& object) {
        return dynamic_cast<Owner*>(&object) != nullptr;
    }

    template <class Owner, class T, class Get, class Set>
    static std::shared_ptr<MemberAccessor> MakeAccessor(MemberKind kind, std::string name, Get get,
                                                        Set set) {
        auto accessor = std::make_shared<MemberAccessor>();
        accessor->kind = kind;
        accessor->name = std::move(name);
        accessor->owner = &typeid(Owner);
        accessor->valueIndex = MemberValueIndex<T>();
        accessor->matches = &Matches<Owner>;
        accessor->get = [get](engine::Object& object) { return MemberValue(get(object)); };
        accessor->set = [set, member = accessor->name](engine::Object& object,
                                                       const MemberValue& value) {
            set(object, Unpack<T>(value, member));
        };
        return accessor;
    }

    template <class Owner, class R, class... Args, class Call>
    static std::shared_ptr<MethodAccessor> MakeMethod(std::string name, bool isExtension,
                                                      Call call) {
        auto method = std::make_shared<MethodAccessor>();
        method->name = std::move(name);
        method->owner = &typeid(Owner);
        method->isExtension = isExtension;
        method->parameterTypes = {MemberValueIndex<Args>()...};
        method->returnType = MemberValueIndex<R>();
        method->matches = &Matches<Owner>;
        method->invoke = [call, member = method->name](
                             engine::Object& object,
                             const std::vector<MemberValue>& arguments) -> MemberValue {
            if (arguments.size() != sizeof...(Args)) {
                throw engine::ArgumentException(
                    "Method '" + member + "' takes " + std::to_string(sizeof...(Args)) +
                    " arguments, not " + std::to_string(arguments.size()));
            }
            return CallWith<R, Args...>(call, static_cast<Owner&>(object), arguments, member,
                                        std::index_sequence_for<Args...>{});
        };
        return method;
    }

    template <class R, class... Args, class Call, class Owner, std::size_t... I>
    static MemberValue CallWith(const Call& call, Owner& object,
                                const std::vector<MemberValue>& arguments,
                                const std::string& member, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            call(object, Unpack<std::decay_t<Args>>(arguments[I], member)...);
            return MemberValue{};
        } else {
            return MemberValue(call(object, Unpack<std::decay_t<Args>>(arguments[I], member)...));
        }
    }

    // A value of another type than the member's is refused, as a typed set would be.
    template <class T>
    static const T& Unpack(const MemberValue& value, const std::string& member) {
        const T* typed = std::get_if<T>(&value);
        if (typed == nullptr) {
            throw engine::InvalidCastException(
                "Member '" + member + "' takes a " +
                MemberValueTypeName(MemberValue(std::in_place_type<T>)) + ", not a " +
                MemberValueTypeName(value));
        }
        return *typed;
    }

    static void Add(std::shared_ptr<MemberAccessor> accessor);
    static void AddMethod(std::shared_ptr<MethodAccessor> method);
};

}  // namespace timecontrol
