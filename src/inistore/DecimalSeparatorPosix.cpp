#include "inistore/ValueConversion.h"

#include <langinfo.h>
#include <locale.h>

// The locale of the user's environment, read without changing the program's own locale. Read
// once: building a locale loads its files from disk each time, and the environment that a
// process starts with stays what it is.
char UserDecimalSeparator() {
    static const char separator = [] {
        const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
        if (locale == static_cast<locale_t>(nullptr))
            return '.';
        const char* radix = nl_langinfo_l(RADIXCHAR, locale);
        const char result = radix != nullptr && radix[0] != '\0' ? radix[0] : '.';
        freelocale(locale);
        return result;
    }();
    return separator;
}
