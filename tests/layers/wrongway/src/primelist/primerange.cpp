// The prime list's model reaching up into the list box that shows it: the check must refuse it.
#include "primelist/primerange.h"
#include "tasks/primelisting.h"
#include "ui/listbox/tlistbox.h"
