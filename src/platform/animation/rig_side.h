// Which arm of a figure: its left or its right (as the figure sees it, looking along its +z).
#pragma once

namespace hd {

enum class RigSide { Left, Right };

}  // namespace hd
