#pragma once
// The designer's clipboard format is form text: the selected components'
// object blocks as the form file holds them, so that a selection pasted into
// a text editor reads as a form file, and form text from one pastes as
// components. These routines cut blocks out of a form's text and put pasted
// ones into it; the designer then reads the whole text back, so a paste that
// does not read changes nothing.
//   copy  -> each named component's block (with what is nested in it), unindented
//   paste -> blocks of a whole form ("object Form1: TForm ...") give its inner blocks;
//            a name the form already has becomes the lowest free one of its class,
//            and references to it inside the pasted text follow; a reference that
//            resolves neither in the pasted text nor in the form is left out
#include <functional>
#include <string>
#include <vector>

namespace vcl {

class TComponent;

// The blocks of the components named, in the order the form text holds them;
// a block inside another one named is taken with that one only.
std::string ObjectBlocksOf(const std::string& FormText, const std::vector<std::string>& Names);

// A form's text with pasted components added, and where each of its lines came from.
struct TPastedText {
    std::string FormText;             // the form's text with the pasted blocks added at its end
    std::vector<std::string> Names;   // the top-level pasted components, as named in FormText
    // For line N of FormText, ClipboardLines[N - 1] is the clipboard's line it
    // came from (1-based), 0 for a line of the form's own (or past the end).
    std::vector<int> ClipboardLines;
};
// Adds the blocks of Clipboard to the top level of Root's form text.
// UniqueName gives a name that neither the form nor the names given before
// it hold, for a class name. EReadError when Clipboard holds no object block.
TPastedText PasteObjectBlocks(
    const std::string& FormText, const std::string& Clipboard, TComponent* Root,
    const std::function<std::string(const std::string& ClassName, const std::vector<std::string>& Taken)>& UniqueName);

}   // namespace vcl
