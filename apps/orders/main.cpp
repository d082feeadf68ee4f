// The orders application:
//   qorv_orders [DATABASE]   the orders in a window, SQLite's sample by
//                            default (made on the first run, see
//                            sample_orders.h), or DATABASE: a SQLite file or
//                            a postgresql:// address (the sample is made
//                            there when it holds no table orders)
// Options:
//   --form FILE   runs this form file instead of the one built in (a form
//                 saved by the designer; a data set whose DatabaseName is
//                 QorvOrders opens DATABASE)
//   --png FILE    saves the form as FILE (PNG) instead of showing a window
//   --layout      once the window shows, where its controls are
//                 (layout_listing.h), for a test that drives it
#include <iostream>
#include <string>
#include <vector>

#include "apps/orders/orders_form.h"
#include "apps/shared/desktop.h"
#include "apps/shared/sample_orders.h"
#include "vcl/sysutils/datetime.h"
#include "vcl/sysutils/exceptions.h"

namespace {

struct TOptions {
    std::string Database, Form, Png;
    bool Layout = false;
};

// Usage errors raise EConvertError.
TOptions ReadOptions(const std::vector<std::string>& Args)
{
    TOptions options;
    for (size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        if (arg == "--layout")
            options.Layout = true;
        else if ((arg == "--form" || arg == "--png") && i + 1 < Args.size())
            (arg == "--form" ? options.Form : options.Png) = Args[++i];
        else if (arg.rfind("--", 0) != 0 && options.Database.empty())
            options.Database = arg;
        else
            throw vcl::EConvertError("unknown argument " + arg);
    }
    return options;
}

int Run(const TOptions& Options)
{
    const std::string database = Options.Database.empty() ? apps::DefaultOrdersDatabase() : Options.Database;
    apps::MakeSampleOrders(database, vcl::Date());
    const bool window = Options.Png.empty() && apps::UseWindows();
    const auto form = orders::CreateOrdersForm(database, Options.Form);
    if (window)
        return apps::RunWindow(*form, Options.Layout);
    return apps::SavePicture(*form, Options.Png.empty() ? "orders.png" : Options.Png, "Orders");
}

}   // namespace

int main(int argc, char** argv)
{
    try {
        return Run(ReadOptions(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const vcl::EConvertError& e) {
        std::cerr << "qorv_orders: " << e.Message()
                  << "\nusage: qorv_orders [--form FILE] [--png FILE] [--layout] [DATABASE]\n";
        return 2;
    } catch (const vcl::Exception& e) {
        std::cerr << "qorv_orders: " << e.Message() << "\n";
        return 1;
    }
}
