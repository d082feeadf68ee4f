#pragma once
// Whether the machine has a face for a language, for tests of scripts whose
// fonts come from optional packages: such a test skips with one line naming
// the package when there is none.
#include <fontconfig/fontconfig.h>

#include <memory>

namespace vcl::test {

// Whether fontconfig knows a face that covers the language ("ja", "ar").
// A configuration of its own, freed after, so the test leaves fontconfig
// as it found it.
inline bool HasFontFor(const char* Language)
{
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    if (!config)
        return false;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    std::unique_ptr<FcLangSet, decltype(&FcLangSetDestroy)> languages(FcLangSetCreate(), &FcLangSetDestroy);
    FcLangSetAdd(languages.get(), reinterpret_cast<const FcChar8*>(Language));
    FcPatternAddLangSet(pattern.get(), FC_LANG, languages.get());
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetBuild(FC_FILE, nullptr),
                                                                        &FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(config.get(), pattern.get(),
                                                                             objects.get()),
                                                                  &FcFontSetDestroy);
    return fonts && fonts->nfont > 0;
}

}   // namespace vcl::test
