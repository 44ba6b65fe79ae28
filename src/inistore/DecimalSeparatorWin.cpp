/*
 * Takes the first byte of the user's separator; '.' when the lookup fails or gives nothing.
 */
#include "inistore/ValueConversion.h"

#include <windows.h>

char UserDecimalSeparator() {
    char buffer[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer) == 0 ||
        buffer[0] == '\0')
        return '.';
    return buffer[0];
}
