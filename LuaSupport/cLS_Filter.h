/** @file cLS_Filter.h What the start-up asks of the filter bindings before a new Lua state gets them. */
#pragma once

// A To table the filter request kept belongs to the Lua state it was made in: a new state forgets it, and never
// releases a reference of its own under the old number.
void LS_Filter_Forget_References();
