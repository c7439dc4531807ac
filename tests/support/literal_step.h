// The generation step as the rule is written: the reference for the fast one.
#ifndef CUBARIUM_TESTS_LITERAL_STEP_H
#define CUBARIUM_TESTS_LITERAL_STEP_H

#include "open_domain.h"

// The generation step exactly as the rule is stated: 27 positions per cell,
// each tested against the box, then the birth and survival bounds, then the
// copy back. The reference that the fast step must match cell for cell, and
// the baseline it is measured against.
void literalStep(OpenDomain &domain);

#endif
