/*
 * Turns a name into a quoted SQL identifier: an inner double quote is doubled, so A"B becomes
 * "A""B", and a name that cannot be quoted raises.
 */
#include "vcl/data/connection.h"

#include "vcl/sysutils/exceptions.h"

namespace vcl {

std::string QuoteName(std::string_view Name)
{
    if (Name.empty())
        throw EDatabaseError("an empty name cannot stand in an SQL text");
    std::string quoted = "\"";
    for (char c : Name) {
        if (c == '\0')
            throw EDatabaseError("a name holding a NUL character cannot stand in an SQL text");
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}   // namespace vcl
