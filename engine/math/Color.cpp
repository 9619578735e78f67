/*
 * Converts colours between RGB and hue, saturation and value, and reads a channel by index.
 * RGBToHSV finds the dominant channel and passes it to the helper with that channel's place on a
 * hue circle of six units; HSVToRGB goes back by cutting the circle into six sectors. Alpha takes
 * no part: it is dropped one way and comes back as 1.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <string>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

void RGBToHSVHelper(float offset, float dominant, float colorOne, float colorTwo, float& h,
                    float& s, float& v) {
    v = dominant;
    // Black has no hue or saturation, and leaving here keeps v out of the division below.
    if (v == 0.0f) {
        s = 0.0f;
        h = 0.0f;
        return;
    }
    const float smallest = colorOne > colorTwo ? colorTwo : colorOne;
    const float diff = v - smallest;
    if (diff != 0.0f) {
        s = diff / v;
        // The difference of the two lesser channels shifts the hue by at most one unit either side
        // of offset. For (1, 0, 0.5) this gives 0 + (0 - 0.5) / 1 = -0.5, then -0.083 after the
        // division by 6, which wraps to 0.917.
        h = offset + (colorOne - colorTwo) / diff;
    } else {
        s = 0.0f;
        h = offset + (colorOne - colorTwo);
    }
    h /= 6.0f;
    if (h < 0.0f) h += 1.0f;
}

}  // namespace

float Color::operator[](int index) const {
    switch (index) {
        case 0:
            return r;
        case 1:
            return g;
        case 2:
            return b;
        case 3:
            return a;
        default:
            throw IndexOutOfRangeException("Color index " + std::to_string(index) +
                                           " is not in 0..3");
    }
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    // Ties fall through to a later branch, so greys end in the red one and get hue 0.
    if (rgb.b > rgb.g && rgb.b > rgb.r) {
        RGBToHSVHelper(4.0f, rgb.b, rgb.r, rgb.g, h, s, v);
    } else if (rgb.g > rgb.r) {
        RGBToHSVHelper(2.0f, rgb.g, rgb.b, rgb.r, h, s, v);
    } else {
        RGBToHSVHelper(0.0f, rgb.r, rgb.g, rgb.b, h, s, v);
    }
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result = white;
    if (s == 0.0f) {
        result.r = result.g = result.b = v;
    } else if (v == 0.0f) {
        result.r = result.g = result.b = 0.0f;
    } else {
        // Hue 0.25 with s and v at 1 gives 1.5: sector 1, t 0.5, var1 0 and var2 0.5, so the
        // result is (0.5, 1, 0).
        const float hToFloor = h * 6.0f;
        const float sector = std::floor(hToFloor);
        const float t = hToFloor - sector;
        const float var1 = v * (1.0f - s);
        const float var2 = v * (1.0f - s * t);
        const float var3 = v * (1.0f - s * (1.0f - t));
        // Hues just outside 0..1 land in sectors -1 and 6, which wrap to 5 and 0.
        switch (Mathf::ToInt(sector)) {
            case 0:
            case 6:
                result = Color(v, var3, var1);
                break;
            case 1:
                result = Color(var2, v, var1);
                break;
            case 2:
                result = Color(var1, v, var3);
                break;
            case 3:
                result = Color(var1, var2, v);
                break;
            case 4:
                result = Color(var3, var1, v);
                break;
            case 5:
            case -1:
                result = Color(v, var1, var2);
                break;
            // Hues further out, and NaN, which ToInt turns into INT32_MIN, give black.
            default:
                result = Color(0.0f, 0.0f, 0.0f);
                break;
        }
        if (!hdr) {
            result.r = Mathf::Clamp01(result.r);
            result.g = Mathf::Clamp01(result.g);
            result.b = Mathf::Clamp01(result.b);
        }
    }
    return result;
}

}  // namespace engine
