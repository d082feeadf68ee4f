/*
 * Cuts object blocks out of form text for copying, and merges pasted blocks into a form's text,
 * without creating a component. Both entry points split their text into lines and parse these into
 * a tree of blocks that hold line indexes rather than text, so the lines must stay alive and
 * unchanged while the tree is in use. Copying writes the lines of the named blocks out again.
 * Pasting runs in two passes: the first settles the names, the second writes the blocks with names
 * and references replaced and notes which clipboard line each written line came from.
 */
#include "vcl/designer/form_text.h"

#include <algorithm>
#include <map>
#include <optional>

#include "vcl/classes/component.h"
#include "vcl/classes/typinfo.h"
#include "vcl/controls/form.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

// One object block of a form text: its header line, its "end" line and the
// blocks nested in it.
struct TBlock {
    // Name stays empty for a header that gives a class alone, such as "object TLabel".
    std::string Name, ClassName;
    // Zero-based line indexes, both inclusive: First is the header, Last the "end" line.
    size_t First = 0, Last = 0;
    size_t Indent = 0;
    std::vector<TBlock> Children;
};

// Folds ASCII letters only; it makes the keys of FNewNames, so that names are found whatever their
// case.
std::string LowerCase(std::string Text)
{
    for (char& c : Text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return Text;
}

// Accepts LF and CRLF endings. A line break at the end of the text adds no empty last line:
// "a\r\nb\n" gives "a" and "b".
std::vector<std::string> SplitLines(const std::string& Text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < Text.size()) {
        size_t end = Text.find('\n', start);
        if (end == std::string::npos)
            end = Text.size();
        std::string line = Text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A line of spaces alone counts as indent over its whole length.
size_t IndentOf(const std::string& Line)
{
    const size_t first = Line.find_first_not_of(' ');
    return first == std::string::npos ? Line.size() : first;
}

// "object Name: TClass" (also "inherited" and "inline"); nullopt for any other line.
std::optional<TBlock> ReadHeader(const std::string& Line)
{
    const std::string text = Trim(Line);
    for (const char* keyword : {"object ", "inherited ", "inline "}) {
        if (text.rfind(keyword, 0) != 0)
            continue;
        const std::string rest = Trim(text.substr(std::string(keyword).size()));
        TBlock block;
        if (const size_t colon = rest.find(':'); colon != std::string::npos) {
            block.Name = Trim(rest.substr(0, colon));
            block.ClassName = Trim(rest.substr(colon + 1));
        } else {
            block.ClassName = rest;
        }
        // Drops what follows the class name: "object Button1: TButton [2]" leaves "TButton".
        block.ClassName = block.ClassName.substr(0, block.ClassName.find_first_of(" ["));
        block.Indent = IndentOf(Line);
        return block;
    }
    return std::nullopt;
}

// A value that goes on over the next lines: a list "(" ... ")" or binary "{" ... "}".
char OpenValueEnd(const std::string& Line)
{
    const size_t equals = Line.find(" = ");
    // A quote or # before the " = " means that the equals sign belongs to string text, not to a
    // property.
    if (equals == std::string::npos || Line.find_first_of("'#") < equals)
        return 0;
    const std::string value = Trim(Line.substr(equals + 3));
    if (value.empty() || (value[0] != '(' && value[0] != '{'))
        return 0;
    const char close = value[0] == '(' ? ')' : '}';
    // A value closed on its own line needs no continuation: "Data = {00}" gives 0, while
    // "Items.Strings = (" gives ")".
    return value.back() == close ? '\0' : close;
}

// The top-level blocks of Lines; EReadError for a block without its end.
std::vector<TBlock> ReadBlocks(const std::vector<std::string>& Lines)
{
    std::vector<TBlock> top;
    std::vector<TBlock> open;
    char continuation = 0;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const std::string text = Trim(Lines[i]);
        // Lines inside an open value are skipped before headers are looked for, so binary or list
        // text that reads like "end" or "object ..." cannot disturb the nesting.
        if (continuation) {
            if (!text.empty() && text.back() == continuation)
                continuation = 0;
            continue;
        }
        if (std::optional<TBlock> header = ReadHeader(Lines[i])) {
            header->First = i;
            open.push_back(std::move(*header));
        } else if (SameIdent(text, "end") && !open.empty()) {
            // The innermost open block closes first and moves into its parent's Children, or into
            // the result when no parent is open. Children therefore stand in text order, which
            // Write relies on.
            TBlock block = std::move(open.back());
            open.pop_back();
            block.Last = i;
            (open.empty() ? top : open.back().Children).push_back(std::move(block));
        } else {
            continuation = OpenValueEnd(Lines[i]);
        }
    }
    // The error carries the one-based line of the innermost block still open.
    if (!open.empty())
        throw EReadError(static_cast<int>(open.back().First + 1), "object " + open.back().Name + " has no end");
    return top;
}

// Does not search inside a block that matched, since its lines include the nested ones; searching
// on would copy a selected child twice when its parent is selected too.
void FindNamed(const std::vector<TBlock>& Blocks, const std::vector<std::string>& Names,
               std::vector<const TBlock*>& Found)
{
    for (const TBlock& block : Blocks) {
        const bool named = std::any_of(Names.begin(), Names.end(),
                                       [&](const std::string& N) { return SameIdent(N, block.Name); });
        if (named)
            Found.push_back(&block);
        else
            FindNamed(block.Children, Names, Found);
    }
}

// The block's lines moved to Indent.
void AppendBlock(const std::vector<std::string>& Lines, const TBlock& Block, size_t Indent, std::string& Out)
{
    for (size_t i = Block.First; i <= Block.Last; ++i) {
        const std::string& line = Lines[i];
        // A line indented less than its block loses only the spaces it has. For a block at 4 moved
        // to 0, a property at 6 lands at 2.
        const size_t drop = std::min(Block.Indent, IndentOf(line));
        Out += std::string(Indent, ' ') + line.substr(drop) + "\n";
    }
}

bool HasName(const std::vector<std::string>& Names, const std::string& Name)
{
    return std::any_of(Names.begin(), Names.end(), [&](const std::string& N) { return SameIdent(N, Name); });
}

// Renames and reference checks of one paste.
class TPaste {
public:
    TPaste(const std::vector<std::string>& Lines, TComponent* Root) : FLines(Lines), FRoot(Root) {}

    // Must have run over all pasted blocks before the first Write, because a reference may name a
    // component that comes later in the text. With Button1 on the form, pasted Button1 and Button2
    // become Button2 and Button3: the first takes the lowest free name, which is then taken for
    // the second. The map is keyed by old names, so a pasted reference to Button1 becomes Button2
    // and is not renamed again.
    void Rename(const TBlock& Block,
                const std::function<std::string(const std::string&, const std::vector<std::string>&)>& UniqueName)
    {
        if (!Block.Name.empty()) {
            const bool taken = HasName(FTaken, Block.Name) || FRoot->FindComponent(Block.Name) ||
                               SameIdent(FRoot->Name(), Block.Name);
            const std::string name = taken ? UniqueName(Block.ClassName, FTaken) : Block.Name;
            FNewNames[LowerCase(Block.Name)] = name;
            FTaken.push_back(name);
        }
        for (const TBlock& child : Block.Children)
            Rename(child, UniqueName);
    }

    std::string NewName(const std::string& Name) const
    {
        const auto found = FNewNames.find(LowerCase(Name));
        return found == FNewNames.end() ? Name : found->second;
    }

    // The block with the new names, at Indent, without the references that
    // resolve nowhere; Sources gets the clipboard's line of each line written.
    void Write(const TBlock& Block, size_t Indent, std::string& Out, std::vector<int>& Sources) const
    {
        const std::string pad(Indent, ' ');
        // Each written line adds exactly one entry to Sources; the line map in PasteObjectBlocks
        // depends on the two staying in step.
        const auto put = [&](const std::string& Line, size_t Source) {
            Out += Line + "\n";
            Sources.push_back(static_cast<int>(Source) + 1);
        };
        // The header is built anew, so "inherited" and "inline" blocks are written as "object"
        // too.
        put(pad + "object " + (Block.Name.empty() ? "" : NewName(Block.Name) + ": ") + Block.ClassName, Block.First);
        const TClassInfo* info = GetClass(Block.ClassName);
        size_t child = 0;
        char continuation = 0;
        for (size_t i = Block.First + 1; i < Block.Last; ++i) {
            const std::string& line = FLines[i];
            if (child < Block.Children.size() && i == Block.Children[child].First) {
                Write(Block.Children[child], Indent + 2, Out, Sources);
                // Continues at the child's "end" line, which the recursive call has already
                // written; the loop's increment steps past it.
                i = Block.Children[child++].Last;
                continue;
            }
            const size_t drop = std::min(Block.Indent, IndentOf(line));
            if (continuation) {
                if (!Trim(line).empty() && Trim(line).back() == continuation)
                    continuation = 0;
                // Lines of a continued value keep their depth relative to the block, while
                // property lines below are set two spaces in.
                put(pad + line.substr(drop), i);
                continue;
            }
            continuation = OpenValueEnd(line);
            if (std::optional<std::string> kept = KeptProperty(info, Trim(line)))
                put(pad + "  " + *kept, i);
        }
        put(pad + "end", Block.Last);
    }

private:
    // A reference as the target form can read it, or nullopt to leave it out;
    // a handler's name is kept (the designer reads names its form lacks).
    std::optional<std::string> KeptProperty(const TClassInfo* Info, const std::string& Line) const
    {
        const size_t equals = Line.find(" = ");
        // Without a registered class the kind of a property is unknown, so the line is kept as it
        // stands.
        if (!Info || equals == std::string::npos)
            return Line;
        const std::string path = Line.substr(0, equals), value = Trim(Line.substr(equals + 3));
        // Dotted paths such as "Font.Color" are not looked up and pass unchanged.
        const TPropInfo* property = path.find('.') == std::string::npos ? Info->FindProperty(path) : nullptr;
        if (!property)
            return Line;
        if (property->Type->Kind() != tkClass || SameIdent(value, "nil"))
            return Line;
        // The new name is tested, not the old one: "PopupMenu = Menu1" becomes "PopupMenu = Menu2"
        // if the pasted Menu1 was renamed so.
        const std::string target = NewName(value);
        const bool resolves = HasName(FTaken, target) || FRoot->FindComponent(target) ||
                              SameIdent(FRoot->Name(), target);
        if (!resolves)
            return std::nullopt;
        return path + " = " + target;
    }

    // Refers to the caller's lines, which must outlive this object.
    const std::vector<std::string>& FLines;
    TComponent* FRoot;
    std::vector<std::string> FTaken;
    std::map<std::string, std::string> FNewNames;   // lower-case old name -> name in the form
};

// A whole form's text pastes as what it holds.
std::vector<TBlock> PastedBlocks(std::vector<TBlock> Blocks)
{
    // Only a single top-level block of a registered form class is unwrapped, and the form's own
    // properties are dropped with it. The children's line indexes still count from the start of
    // the clipboard.
    if (Blocks.size() == 1) {
        const TClassInfo* info = GetClass(Blocks.front().ClassName);
        if (info && info->InheritsFrom(FindClassInfo(typeid(TForm))))
            return std::move(Blocks.front().Children);
    }
    return Blocks;
}

}   // namespace

std::string ObjectBlocksOf(const std::string& FormText, const std::vector<std::string>& Names)
{
    const std::vector<std::string> lines = SplitLines(FormText);
    const std::vector<TBlock> blocks = ReadBlocks(lines);
    std::vector<const TBlock*> found;
    FindNamed(blocks, Names, found);
    std::string text;
    for (const TBlock* block : found)
        AppendBlock(lines, *block, 0, text);
    return text;
}

TPastedText PasteObjectBlocks(
    const std::string& FormText, const std::string& Clipboard, TComponent* Root,
    const std::function<std::string(const std::string& ClassName, const std::vector<std::string>& Taken)>& UniqueName)
{
    const std::vector<std::string> lines = SplitLines(Clipboard);
    const std::vector<TBlock> blocks = PastedBlocks(ReadBlocks(lines));
    // Also reached by the text of a form without components, which unwraps to nothing.
    if (blocks.empty())
        throw EReadError("the clipboard holds no components");
    TPaste paste(lines, Root);
    for (const TBlock& block : blocks)
        paste.Rename(block, UniqueName);

    TPastedText result;
    std::string pasted;
    std::vector<int> sources;
    for (const TBlock& block : blocks) {
        paste.Write(block, 2, pasted, sources);
        if (!block.Name.empty())
            result.Names.push_back(paste.NewName(block.Name));
    }
    // The last "end" is taken as the form's closing line; the pasted blocks go just before it, at
    // indent 2 like the form's other components.
    const size_t lastEnd = FormText.rfind("end");
    if (lastEnd == std::string::npos)
        throw EReadError("the form text has no end");
    const std::string before = FormText.substr(0, lastEnd);
    result.FormText = before + pasted + FormText.substr(lastEnd);
    result.ClipboardLines.assign(static_cast<size_t>(std::count(before.begin(), before.end(), '\n')), 0);
    result.ClipboardLines.insert(result.ClipboardLines.end(), sources.begin(), sources.end());
    return result;
}

}   // namespace vcl
