#pragma once

#include <functional>
#include <memory>

namespace game {

// What the save store asks of a character record: the shop terms of one character type. The
// character roster's records implement it.
class CharacterTerms {
  public:
    virtual ~CharacterTerms() = default;
    // Return the coins the character costs in the shop.
    virtual int GetPrice() const = 0;
    // Return the level collectibles needed before it can be bought.
    virtual int GetRequiredProgress() const = 0;
};

// Make the filled record of a character type.
using CharacterTermsFactory = std::function<std::unique_ptr<CharacterTerms>(int type)>;

}  // namespace game
