/*
 * Maps a locale name to a SystemLanguage value. The name is cut at its codeset or modifier,
 * lowercased and split into language and territory; Chinese is then decided by the territory,
 * other languages by a linear search of a constant table. For example, "pt_BR.UTF-8" becomes
 * "pt_br", then "pt", and gives Portuguese.
 */
#include "engine/app/SystemLanguage.h"

#include <string>

namespace engine {
namespace {

struct LanguageCode {
    std::string_view code;
    SystemLanguage language;
};

// Several codes may lead to one language, such as the older "iw" beside "he". Codes must be lower
// case, since the search compares them with lowercased text. Chinese is absent because its code
// alone does not settle the script.
constexpr LanguageCode kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

// Changes ASCII letters alone and leaves other bytes as they are, so the result does not depend on
// the C locale in force.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
    const std::string language = name.substr(0, name.find_first_of("_-"));
    // Without the size test a bare "en" would ask substr for position 3 of 2 characters, which
    // throws. "en_" passes the test and gives an empty territory.
    const std::string territory =
        language.size() < name.size() ? name.substr(language.size() + 1) : std::string();
    if (language == "zh") {
        if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant") {
            return SystemLanguage::ChineseTraditional;
        }
        // A bare "zh" and "zh_CN" both end here.
        return SystemLanguage::ChineseSimplified;
    }
    for (const LanguageCode& entry : kCodes) {
        if (entry.code == language) return entry.language;
    }
    // Names such as "C", and an empty one, match no entry and end here.
    return SystemLanguage::Unknown;
}

}  // namespace engine
