/*
 * Storage for the two FL option words that the option dialogs edit.
 */
#include "FlOptionWords.h"

std::uint16_t g_wFlOptionWord0 = 0;
std::uint16_t g_wFlOptionWord1 = 0;
