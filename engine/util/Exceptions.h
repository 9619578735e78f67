/*
 * Defines the engine's exception hierarchy, rooted in std::runtime_error, so handlers can catch
 * one kind, a family of kinds or everything. Each kind carries its message in what() and reports
 * its class name through the virtual KindName, which stays correct when caught by base reference.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Base of every exception kind the engine and the layers above raise for programming errors.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // Return the name of the exception kind, as shown in logs ("InvalidOperationException").
    virtual const char* KindName() const noexcept { return "Exception"; }
};

// Stringizing the class name with #Name keeps KindName in step with the class. The body ends
// without a semicolon, so each use supplies it.
#define ENGINE_EXCEPTION_KIND(Name, Base)                                \
    class Name : public Base {                                           \
      public:                                                            \
        explicit Name(const std::string& message) : Base(message) {}     \
        const char* KindName() const noexcept override { return #Name; } \
    }

ENGINE_EXCEPTION_KIND(InvalidOperationException, Exception);
ENGINE_EXCEPTION_KIND(NullReferenceException, Exception);
ENGINE_EXCEPTION_KIND(IndexOutOfRangeException, Exception);
ENGINE_EXCEPTION_KIND(ArgumentException, Exception);
// Deriving from ArgumentException lets a handler for that kind catch this one too; a handler for
// this one must come first.
ENGINE_EXCEPTION_KIND(ArgumentNullException, ArgumentException);
ENGINE_EXCEPTION_KIND(ArgumentOutOfRangeException, ArgumentException);
ENGINE_EXCEPTION_KIND(KeyNotFoundException, Exception);
ENGINE_EXCEPTION_KIND(FormatException, Exception);
ENGINE_EXCEPTION_KIND(OverflowException, Exception);
ENGINE_EXCEPTION_KIND(NotSupportedException, Exception);
ENGINE_EXCEPTION_KIND(IOException, Exception);
ENGINE_EXCEPTION_KIND(EndOfStreamException, IOException);
ENGINE_EXCEPTION_KIND(InvalidCastException, Exception);
ENGINE_EXCEPTION_KIND(EngineException, Exception);

#undef ENGINE_EXCEPTION_KIND

}  // namespace engine
