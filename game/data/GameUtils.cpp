#include "game/data/GameUtils.h"

namespace game {

engine::Random& GameUtils::SharedRandom() {
    static engine::Random random;
    return random;
}

std::vector<std::int32_t> GameUtils::MakeOrder(std::int32_t count, std::int32_t mode) {
    std::vector<std::int32_t> order;
    if (count <= 0) return order;
    order.reserve(static_cast<std::size_t>(count));
    const std::int32_t half = count / 2;
    switch (mode) {
        case 1:
            for (std::int32_t i = count - 1; i >= 0; --i)
                order.push_back(i);
            break;
        case 3:
            for (std::int32_t i = half; i < count; ++i)
                order.push_back(i);
            for (std::int32_t i = 0; i < half; ++i)
                order.push_back(i);
            break;
        case 4:
            for (std::int32_t i = half - 1; i >= 0; --i)
                order.push_back(i);
            for (std::int32_t i = count - 1; i >= half; --i)
                order.push_back(i);
            break;
        default:
            for (std::int32_t i = 0; i < count; ++i)
                order.push_back(i);
            if (mode == 2) Shuffle(order);
            break;
    }
    return order;
}

}  // namespace game
