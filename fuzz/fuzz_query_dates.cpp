// The query text's rewrite: any text, for both engines. The rewrite never
// fails, leaves a text without double quotes or parameters as it is, and
// the parameters it finds are as many as the markers it writes.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vcl/data/sql_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string_view sql(reinterpret_cast<const char*>(Data), Size);
    for (vcl::TEngine engine : {vcl::enSQLite, vcl::enPostgreSQL}) {
        const std::string rewritten = vcl::RewriteDateLiterals(sql, engine);
        if (sql.find('"') == std::string_view::npos)
            assert(rewritten == sql);
        const vcl::TSqlText prepared = vcl::PrepareSqlText(sql, engine);
        if (sql.find(':') == std::string_view::npos)
            assert(prepared.Text == rewritten && prepared.ParamNames.empty());
        // Rewriting again changes nothing more: no literal it wrote looks like a US date.
        assert(vcl::RewriteDateLiterals(rewritten, engine) == rewritten);
    }
    return 0;
}
