#pragma once
// The program's numbers read and write with a decimal point whatever the
// user's locale. The application object takes the user's locale for the
// whole process (LC_ALL), and Qt's widgets follow its default locale; the
// program's start calls this right after making the application object:
// the C library's numeric conventions go back to "C" and Qt's default
// locale becomes the C locale. Every other part of the user's locale stays.
void UseCNumberConventions();
