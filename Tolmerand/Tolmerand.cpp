/*
 * The constructor sets inType to '\0'; every other member does nothing, and each one returning
 * bool returns false.
 */
#include "Tolmerand/Tolmerand.h"

Tolmerand::Tolmerand() : inType('\0') {}
Tolmerand::~Tolmerand() {}
void Tolmerand::Title() {}
bool Tolmerand::GetInputData(std::int32_t, const char* const*) { return false; }
void Tolmerand::TranslateEpochs() {}
void Tolmerand::PrintEpochs() {}
bool Tolmerand::IfContinue() { return false; }
bool Tolmerand::GetValuesFromArgs(std::int32_t, const char* const*) { return false; }
bool Tolmerand::GetValuesFromConsole() { return false; }
bool Tolmerand::CheckAndStore() { return false; }
