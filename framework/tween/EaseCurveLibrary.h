#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resource/ScriptableObject.h"
#include "framework/tween/NamedCurve.h"

namespace orvo {

// The named curves that eases can follow, an asset loaded from kResourcePath.
class EaseCurveLibrary : public engine::ScriptableObject {
  public:
    // Where Instance looks for the library.
    static constexpr const char* kResourcePath = "tween/EaseCurveLibrary";

    EaseCurveLibrary() : ScriptableObject("EaseCurveLibrary") {}

    // Return the library, loaded on first use and again whenever it was unloaded; null when
    // there is no library asset (every later call tries again).
    static std::shared_ptr<EaseCurveLibrary> Instance();

    // Return the number of entries.
    int Count() const { return static_cast<int>(entries_.size()); }
    // Append an entry; null is ignored.
    void Add(std::shared_ptr<NamedCurve> entry);
    // Remove the entry; return whether it was in the library.
    bool Remove(const NamedCurve& entry);
    // Remove the entry at index; an index outside raises ArgumentOutOfRangeException.
    void RemoveAt(int index);
    // Remove every entry.
    void Clear() { entries_.clear(); }
    // Return the entry at index; an index outside raises ArgumentOutOfRangeException.
    NamedCurve& operator[](int index) const;
    // Return the first entry with exactly this name, or null.
    NamedCurve* Find(std::string_view name) const;

  private:
    void CheckIndex(int index) const;

    std::vector<std::shared_ptr<NamedCurve>> entries_;
};

}  // namespace orvo
