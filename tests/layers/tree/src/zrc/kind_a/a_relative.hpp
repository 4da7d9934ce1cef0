#pragma once
#include "../kind_b/b_own.hpp"
