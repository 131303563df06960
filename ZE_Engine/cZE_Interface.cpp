/** @file cZE_Interface.cpp Platform-neutral interface: reset, scissor rectangle, fonts and line colours. */
#include "cZE_Interface.h"

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cZE_System.h"

// Keeps the state that does not depend on the platform and turns the simpler calls into the fuller
// ones: byte colours become floats, and 2D lines become 3D lines at z 0. The newest interface
// constructed becomes the current one, and construction ends in Reset.
cZE_Interface::cZE_Interface() {
    current = this;
    cZE_Interface::Reset();
}

cZE_Interface::~cZE_Interface() {
    // An older interface destroyed after a newer one was made must leave the newer one current.
    if (current == this) current = nullptr;
}

void cZE_Interface::Reset() {
    flags |= (0x1E | 0x40 | FLAG_SCISSOR_ALLOWED);
    // Clearing comes after setting, and bits named in neither mask survive. The initialised,
    // override and scissor bits end up off.
    flags &= ~(FLAG_INITIALISED | 0x20 | FLAG_SCISSOR | 0x1E00);
    for (int32_t& w : words) w = 0;
    scissor[0] = scissor[1] = 0;
    scissor[2] = scissor[3] = 1;
    for (int32_t& r : rect) r = 0;
}

int32_t cZE_Interface::Initialise(const cZE_DisplaySettings&) { return BPC_Error().GetCurrent(); }
int32_t cZE_Interface::Shutdown() { return BPC_Error().GetCurrent(); }
int32_t cZE_Interface::ApplyDefaultGLState() { return BPC_Error().GetCurrent(); }
int32_t cZE_Interface::CheckMatrixStacks() { return BPC_Error().GetCurrent(); }

cZE_Font* cZE_Interface::CreateFont(int32_t kind) {
    // Only the low 16 bits choose the kind, so 0x30005 is looked up as 5.
    const int32_t type = kind & 0xFFFF;
    // A type not registered yet has index 0, which no kind matches.
    const bool font_kind = type != 0 && (type == ZE_TYPEID_Font_Bitmap || type == ZE_TYPEID_Font_Poly);
    if (!font_kind) return nullptr;
    cZE_System* root = cZE_System::GetCurrent();
    return root ? root->GetFontManager().CreateFontOfKind(type) : nullptr;
}

void cZE_Interface::SetScissorActive(bool on) { flags = on ? (flags | FLAG_SCISSOR) : (flags & ~FLAG_SCISSOR); }

void cZE_Interface::SetScissorRect(float x0, float y0, float x1, float y1) {
    scissor[0] = x0;
    scissor[1] = y0;
    scissor[2] = x1;
    scissor[3] = y1;
    flags |= FLAG_SCISSOR;
}

void cZE_Interface::DisableScissor() {
    // Unlike SetScissorActive(false), this also forgets the rectangle and goes back to 0, 0, 1, 1.
    scissor[0] = scissor[1] = 0;
    scissor[2] = scissor[3] = 1;
    flags &= ~FLAG_SCISSOR;
}

void cZE_Interface::DrawLine(float x0, float y0, float x1, float y1, float, const float* colour) {
    const float from[3] = {x0, y0, 0};
    const float to[3] = {x1, y1, 0};
    DrawLine3D(from, to, colour);
}

void cZE_Interface::DrawLineBytes(float x0, float y0, float x1, float y1, float ignored, uint8_t alpha, uint8_t red,
                                  uint8_t green, uint8_t blue) {
    // Alpha comes first in the arguments but last in the array; 255 becomes 1.0 and 51 becomes
    // 0.2.
    const float colour[4] = {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    DrawLine(x0, y0, x1, y1, ignored, colour);
}
