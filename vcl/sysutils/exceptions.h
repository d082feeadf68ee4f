#pragma once
// The toolkit's exception hierarchy: every error it raises carries a message.
#include <exception>
#include <string>

namespace vcl {

// The base of every error the toolkit and the package raise; carries the message.
class Exception : public std::exception {
public:
    explicit Exception(std::string Msg) : FMessage(std::move(Msg)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// A text or value that cannot be converted (dates, numbers, assignments).
class EConvertError : public Exception {
    using Exception::Exception;
};
// An index outside a list, or another misuse of a list.
class EListError : public Exception {
    using Exception::Exception;
};
// A cast to a class the object does not belong to.
class EInvalidCast : public Exception {
    using Exception::Exception;
};
// A data set or field used against its state or its rules.
class EDatabaseError : public Exception {
    using Exception::Exception;
};
// A malformed form file, or one naming what does not exist. Line() is the
// line of the form text at fault ("line N: ..." leads the message), or 0
// where the error has no line (a stream or image that cannot be read).
class EReadError : public Exception {
public:
    explicit EReadError(std::string Msg) : Exception(std::move(Msg)) {}
    EReadError(int Line, const std::string& Msg) : Exception("line " + std::to_string(Line) + ": " + Msg), FLine(Line)
    {
    }
    int Line() const noexcept { return FLine; }

private:
    int FLine = 0;
};
// A window, timer, font or file the system could not give.
class EOutOfResources : public Exception {
    using Exception::Exception;
};
// A component name that is not a valid identifier or is already taken.
class EComponentError : public Exception {
    using Exception::Exception;
};

}   // namespace vcl
