#include "board/LDIndexSliderController.h"
