// The designer's paste: any clipboard text either gives a form text the
// reader reads, or raises EReadError, and each line of the result is traced
// to the clipboard's line or to the form's own; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes/form_reader.h"
#include "vcl/data/data_classes.h"
#include "vcl/designer/form_text.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/widgets/widgets_classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // One font file rather than fontconfig, whose caches outlive the run and read as leaks.
    static const bool registered = (vcl::RegisterWidgetsClasses(), vcl::RegisterDataClasses(),
                                    vcl::UseFixedFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), true);
    (void)registered;
    static const std::string form = "object Root1: TComponent\n  object Table1: TTable\n  end\nend\n";
    const std::unique_ptr<vcl::TComponent> root = vcl::ReadComponentFromText(form);
    const std::string clipboard(reinterpret_cast<const char*>(Data), Size);
    int next = 0;
    try {
        const vcl::TPastedText pasted = vcl::PasteObjectBlocks(form, clipboard, root.get(),
                                                               [&next](const std::string&,
                                                                       const std::vector<std::string>&) {
                                                                   return "Pasted" + std::to_string(++next);
                                                               });
        const size_t lines = static_cast<size_t>(std::count(pasted.FormText.begin(), pasted.FormText.end(), '\n'));
        if (pasted.ClipboardLines.size() >= lines)
            std::abort();   // the form's last line is its own
        auto read = vcl::ReadComponentFromText(pasted.FormText);
    } catch (const vcl::EReadError&) {
    }
    return 0;
}
