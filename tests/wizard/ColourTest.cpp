// The form's colours: changed system colours and the high-contrast drawing path.

#include "WizardFixture.h"

namespace {} // namespace
