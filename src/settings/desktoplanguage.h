// The desktop's language as gettext finds it in the environment, when it is one of the four.
#pragma once

struct Language;

// LANGUAGE's first entry that is one of the four, unless the messages' locale is C; else the
// language of that locale, the first of LC_ALL, LC_MESSAGES and LANG that is not empty.
// "pt_BR" and "pt_PT" are both Portuguese. Null for any other language and for C or POSIX.
const Language *desktopLanguage();
