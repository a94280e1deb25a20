#include "functions/cstringf.h"

// Placeholder: only trimming so far.

void trimr(char* niz) {
  std::int32_t last = -1;
  for (std::int32_t i = 0; niz[i] != '\0'; ++i)
    if (niz[i] != ' ') last = i;
  niz[last + 1] = '\0';
}

void triml(char* niz) {
  std::int32_t k = 0;
  while (niz[k] == ' ') ++k;
  std::int32_t i = 0;
  do {
    niz[i] = niz[i + k];
  } while (niz[i++] != '\0');
}

void trim(char* niz) {
  trimr(niz);
  triml(niz);
}
