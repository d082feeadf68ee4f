# The system libraries the toolkit is built on, as pkg-config targets. The
# same file is installed with the package so that find_package(QorvCalendar)
# finds them for the consumer. Prefixed names keep clear of a consumer's own.
find_package(PkgConfig REQUIRED)
foreach(dependency IN ITEMS "FREETYPE;freetype2" "FONTCONFIG;fontconfig" "LIBPNG;libpng" "ICU;icu-uc;icu-i18n"
                        "HARFBUZZ;harfbuzz" "SQLITE3;sqlite3" "LIBPQ;libpq")
  list(POP_FRONT dependency name)
  if(NOT TARGET PkgConfig::QORV_${name})
    pkg_check_modules(QORV_${name} REQUIRED IMPORTED_TARGET ${dependency})
  endif()
endforeach()
# The data layer's query workers run on threads of their own.
find_package(Threads REQUIRED)
