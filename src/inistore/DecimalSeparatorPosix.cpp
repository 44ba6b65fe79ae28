#include "inistore/ValueConversion.h"

#include <langinfo.h>
#include <locale.h>

// The locale of the user's environment, read without changing the program's own locale.
char UserDecimalSeparator() {
    const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    const char separator = radix != nullptr && radix[0] != '\0' ? radix[0] : '.';
    freelocale(locale);
    return separator;
}
