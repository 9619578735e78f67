#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/util/Exceptions.h"
#include "framework/services/GameCenterService.h"

namespace orvo {

// Records of one kind (achievements, leaderboards) by their id text, in insertion order. T has
// `Id()` returning its id text. Changes are allowed only before the Game Center service starts.
template <typename T>
class KeyedRegistry {
  public:
    using Record = std::shared_ptr<T>;
    using const_iterator = typename std::vector<Record>::const_iterator;

    // Return the number of records.
    int Count() const { return static_cast<int>(records_.size()); }
    // Return the record at an insertion index; IndexOutOfRangeException outside 0..Count-1.
    const Record& At(int index) const {
        CheckIndex(index);
        return records_[static_cast<std::size_t>(index)];
    }
    // Return the record with the id; KeyNotFoundException when absent.
    const Record& Get(const std::string& id) const {
        auto it = byId_.find(id);
        if (it == byId_.end()) {
            throw engine::KeyNotFoundException("KeyedRegistry: no record with id '" + id + "'");
        }
        return it->second;
    }

    // Return whether this very record is registered (null: false).
    bool Contains(const Record& record) const { return IndexOf(record) >= 0; }
    // Return whether a record with the id is registered.
    bool ContainsId(const std::string& id) const { return byId_.contains(id); }
    // Return the insertion index of this very record, or -1 (null: -1).
    int IndexOf(const Record& record) const {
        if (!record) return -1;
        for (std::size_t i = 0; i < records_.size(); ++i) {
            if (records_[i] == record) return static_cast<int>(i);
        }
        return -1;
    }
    // Return the insertion index of the first record whose id equals the id, or -1.
    int IndexOfId(std::string_view id) const {
        for (std::size_t i = 0; i < records_.size(); ++i) {
            if (records_[i]->Id() == id) return static_cast<int>(i);
        }
        return -1;
    }

    // Return the record with exactly this id, or null.
    Record Find(const std::string& id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }
    // Return the records found under the ids, in the order of the ids; unknown ids are skipped.
    std::vector<Record> FindAll(std::span<const std::string> ids) const {
        std::vector<Record> found;
        for (const auto& id : ids) {
            if (auto record = Find(id)) found.push_back(std::move(record));
        }
        return found;
    }
    // Return the first record whose id equals the id once both lose everything up to and
    // including their last '.', or null; so "group.x" finds "x" and conversely.
    Record FindIgnoringGroup(std::string_view id) const {
        if (id.empty()) return nullptr;
        const std::string_view wanted = WithoutGroup(id);
        if (wanted.empty()) return nullptr;
        for (const auto& record : records_) {
            if (WithoutGroup(record->Id()) == wanted) return record;
        }
        return nullptr;
    }

    // Add a record; NullReferenceException for null, InvalidOperationException for a taken id.
    void Add(Record record) {
        CheckChangeAllowed();
        if (!record) throw engine::NullReferenceException("KeyedRegistry::Add: record is null");
        std::string id(record->Id());
        if (byId_.contains(id)) {
            throw engine::InvalidOperationException("KeyedRegistry::Add: a record with id '" + id +
                                                    "' is already registered");
        }
        byId_.emplace(id, record);
        records_.push_back(std::move(record));
    }
    // Remove this very record; return whether it was registered.
    bool Remove(const Record& record) {
        CheckChangeAllowed();
        if (!record) throw engine::NullReferenceException("KeyedRegistry::Remove: record is null");
        const int index = IndexOf(record);
        if (index < 0) return false;
        EraseAt(index);
        return true;
    }
    // Remove the record with the id; return whether one was registered.
    bool RemoveById(std::string_view id) {
        CheckChangeAllowed();
        const int index = IndexOfId(id);
        if (index < 0) return false;
        EraseAt(index);
        return true;
    }
    // Remove the record at an insertion index; IndexOutOfRangeException outside 0..Count-1.
    void RemoveAt(int index) {
        CheckChangeAllowed();
        CheckIndex(index);
        EraseAt(index);
    }
    // Remove every record.
    void Clear() {
        CheckChangeAllowed();
        records_.clear();
        byId_.clear();
    }

    // Return a copy of the records in insertion order.
    std::vector<Record> ToArray() const { return records_; }
    // Iterate the records in insertion order.
    const_iterator begin() const { return records_.begin(); }
    const_iterator end() const { return records_.end(); }

  private:
    static std::string_view WithoutGroup(std::string_view id) {
        const auto dot = id.rfind('.');
        return dot == std::string_view::npos ? id : id.substr(dot + 1);
    }
    static void CheckChangeAllowed() {
        GameCenterService::CheckState(false, GameCenterService::kRaise);
    }
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count()) {
            throw engine::IndexOutOfRangeException("KeyedRegistry: index " + std::to_string(index) +
                                                   " outside 0.." + std::to_string(Count() - 1));
        }
    }
    void EraseAt(int index) {
        auto it = records_.begin() + index;
        // The map entry goes only if it is this record, so a record whose id text changed after
        // it was added cannot take another record's entry with it.
        auto entry = byId_.find(std::string((*it)->Id()));
        if (entry != byId_.end() && entry->second == *it) byId_.erase(entry);
        records_.erase(it);
    }

    std::unordered_map<std::string, Record> byId_;
    std::vector<Record> records_;
};

}  // namespace orvo
