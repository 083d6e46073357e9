/*
 * Keeps one program-wide picker request, created on the first call.
 */
#include "core/logo_picker_values.h"

LogoPickerValues &logoPicker()
{
    static LogoPickerValues values;
    return values;
}
