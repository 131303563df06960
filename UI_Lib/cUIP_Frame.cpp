/** @file cUIP_Frame.cpp The panel frame: defaults, the frame block, copying and the highlight pulse. */
#include "cUIP_Frame.h"

#include "BPC_Bytes.h"
#include "UI_KindHelpers.h"
#include "cUI_System.h"
#include "cZE_ZPlane_Quad.h"
#include "cZE_ZPlane_System.h"

// Keeps the state shared by grid-like panels: size and cursor, a highlight value that swings up
// and down, and a pending scroll request. Construction sets up the ID pool once and ReleaseMembers
// then puts the other fields at their defaults, so the same reset serves construction, destruction
// and reuse. LoadFrame fills the grid from a record, Tick advances the pulse frame by frame, and
// SubmitPagePiece queues textured quads for derived panels.
cUIP_Frame::cUIP_Frame() {
    id_pool.Initialise(ID_POOL_SIZE, false);
    cUIP_Frame::ReleaseMembers();
}

cUIP_Frame::~cUIP_Frame() {
    cUIP_Frame::ReleaseMembers();
    id_pool.Free();
}

void cUIP_Frame::ReleaseMembers() {
    cUI_Base::ReleaseMembers();
    // Clears the low eight flag bits only; any higher bit survives a reset.
    frame_flags &= ~0xFFu;
    columns = rows = 0;
    cursor_column = cursor_row = 0;
    column_limit = 0;
    range_low = 0.0f;
    range_high = 255.0f;
    pulse_value = 0.0f;
    pulse_target = 255.0f;
    scroll_target = -1;
    scroll_value = 0;
    scroll_data = nullptr;
}

cUI_Base* cUIP_Frame::Clone() const {
    auto* copy = new cUIP_Frame();
    copy->CopyFrom(*this);
    return copy;
}

void cUIP_Frame::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    cUI_Base::CopyFrom(source);
    const auto* other = dynamic_cast<const cUIP_Frame*>(&source);
    // A source that is not a frame has still given its base part by now; the grid stays as it was.
    if (other == nullptr) return;
    constexpr uint32_t kCopied = FF_LAID_OUT | FF_SMOOTH_SCROLL | FF_OPTION2;
    frame_flags = (frame_flags & ~kCopied) | (other->frame_flags & kCopied);
    columns = other->columns;
    rows = other->rows;
    cursor_column = other->cursor_column;
    cursor_row = other->cursor_row;
    column_limit = other->column_limit;
}

cUIP_Frame& cUIP_Frame::operator=(const cUIP_Frame& source) {
    Assign(source);
    return *this;
}

int32_t cUIP_Frame::LoadFrame(const uint8_t* node, cUI_Scene* in_scene) {
    LoadBase(node, in_scene);
    const uint8_t* block = node + NODE_HEADER_SIZE;
    const uint32_t options = BPC_GetU32(block);
    // Record bits 0 and 1 land one place higher, in flag bits 1 and 2, because flag bit 0 is the
    // laid-out state, which the record does not set.
    SetFrameFlag(FF_SMOOTH_SCROLL, (options & 1u) != 0);
    SetFrameFlag(FF_OPTION2, (options & 2u) != 0);
    columns = static_cast<int16_t>(BPC_GetU16(block + 12));
    rows = static_cast<int16_t>(BPC_GetU16(block + 14));
    column_limit = static_cast<int16_t>(BPC_GetU16(block + 16));
    return 1;
}

void cUIP_Frame::StepPulse(float& value, float& target) {
    cUI_System* ui = cUI_System::Get();
    float dt = ui != nullptr ? ui->GetClock().GetFrameScale() : 1.0f;
    // Slow frames move the pulse no faster than one nominal step; the negated test also takes a NaN to the floor.
    if (!(dt >= 0.1f)) dt = 0.1f;
    if (dt > 1.0f) dt = 1.0f;
    value = Interpolate_Cosine(value, target, 0.4f * dt);
    if (value >= 254.0f) {
        value = 254.0f;
        target = 50.0f;
    } else if (value <= 50.905f) {
        // The restart value lies below the threshold, so a step from 50.1 must gain more than
        // 0.805 or it is put back here; the 0.1 floor on dt keeps steps from shrinking further.
        value = 50.1f;
        target = 255.0f;
    }
}

int32_t cUIP_Frame::Tick(int32_t frame) {
    if (frame == -1) return 0;
    StepPulse(pulse_value, pulse_target);
    return 1;
}

// Uses the element's current texture, so the caller must have set it first.
void cUIP_Frame::SubmitPagePiece(cZE_ZPlane_Texture* batch, const float uv[4], float x, float w, float h) {
    cZE_ZPlane_Quad quad;
    FillQuad(quad, w, h);
    quad.quad_flags |= cZE_ZPlane_Quad::FLAG_TOP_LEFT;
    quad.position[0] = x;
    quad.position[1] = 0;
    // Texel centres: a one-texel middle stays that texel's colour.
    for (int32_t i = 0; i < 4; ++i) quad.tex[i] = uv[i] + 1.0f / 1024.0f;
    quad.texture = texture;
    quad.batch = batch;
    cZE_ZPlane_System::SubmitDynamic(quad, batch);
}
