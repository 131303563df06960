/** @file WB_MenuWriter.cpp Menu file images: string block, offset table, layer records, scene header, node records. */
#include "WB_MenuWriter.h"

#include <algorithm>
#include <cstring>

#include "BPC_Bytes.h"
#include "cBPC_File.h"

namespace {
// Turns in-memory menu descriptions into the byte image of a menu file. Small builders return the
// extra block of one element kind, an event block or an animation stream, and a caller joins such
// bytes into a node's body. WB_BuildMenuFile then lays out strings, offsets, layers and nodes in
// one pass, putting a fixed-size header before each body, and WB_WriteMenuFile saves the result.
// The block builders start from a zeroed buffer and write at fixed offsets, so gaps between fields
// stay zero. Panel kinds share the 20-byte frame block and some share the 32-byte caption record.
// The functions keep no state between calls.
void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t b[4];
    BPC_PutU32(b, value);
    out.insert(out.end(), b, b + 4);
}
// The cast keeps the two's complement bits, so the default focus order of -1 is stored as 0xFFFF.
void PutI16(uint8_t* p, int16_t value) { BPC_PutU16(p, static_cast<uint16_t>(value)); }
}  // namespace

// Offsets are fixed and must stay inside HEADER_SIZE, because nothing checks them. The binding
// fills bytes 0-47 and the node's own fields follow. Bytes 42-43, 136-143 and the two bytes after
// each 16-bit field at 148, 152, 156 and 164 are not written and stay zero from the initial fill.
std::vector<uint8_t> WB_BuildMenuNodeHeader(const WB_MenuNode& n) {
    std::vector<uint8_t> out(WB_MenuNode::HEADER_SIZE, 0);
    uint8_t* p = out.data();
    const WB_MenuBinding& b = n.binding;
    BPC_PutU32(p + 0, b.key);
    BPC_PutU32(p + 4, b.exit_word);
    BPC_PutU32(p + 8, b.linked_value);
    BPC_PutU32(p + 12, b.linked_id);
    BPC_PutU32(p + 16, b.second_id);
    BPC_PutU32(p + 20, b.target_id);
    BPC_PutU32(p + 24, b.selection_slot);
    BPC_PutI32(p + 28, b.context_slot);
    BPC_PutI32(p + 32, b.refresh_period);
    BPC_PutI32(p + 36, b.extra_offset);
    p[40] = b.watch_context;
    p[41] = b.write_context;
    BPC_PutI32(p + 44, b.flow_if);
    BPC_PutU32(p + 48, n.plane_key);
    BPC_PutU32(p + 52, n.id);
    BPC_PutU32(p + 56, n.parent_id);
    BPC_PutU32(p + 60, n.data_parameter);
    BPC_PutF32(p + 64, n.x);
    BPC_PutF32(p + 68, n.y);
    BPC_PutI32(p + 72, n.layer);
    BPC_PutU32(p + 76, n.update_mode);
    for (int i = 0; i < 3; ++i) BPC_PutF32(p + 80 + 4 * i, n.scale[i]);
    for (int i = 0; i < 3; ++i) BPC_PutF32(p + 92 + 4 * i, n.rotation[i]);
    BPC_PutF32(p + 104, n.frame_offset[0]);
    BPC_PutF32(p + 108, n.frame_offset[1]);
    BPC_PutF32(p + 112, n.frame_factor);
    BPC_PutU16(p + 116, n.width);
    BPC_PutU16(p + 118, n.height);
    // Byte i of colour c lands at 120 + 4c + i, so colours[2][1] goes to 129. Copying single bytes
    // keeps the component order of the array.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i) p[120 + 4 * c + i] = n.colours[c][i];
    BPC_PutU32(p + 144, n.blend);
    PutI16(p + 148, n.focus_order);
    PutI16(p + 152, n.second_order);
    BPC_PutU16(p + 156, n.callback_name);
    BPC_PutU32(p + 160, n.resource_id);
    // The count is written as given and is not derived from the body, so whoever fills the body
    // must keep the two in step.
    PutI16(p + 164, n.event_blocks);
    BPC_PutI32(p + 168, n.name_hash);
    BPC_PutU32(p + 172, n.flags);
    return out;
}

// No length is stored. A reader has to work out the end of the block from its kind and body, so
// the body must be complete.
std::vector<uint8_t> WB_BuildMenuEventBlock(uint32_t id, uint32_t kind, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    AppendU32(out, id);
    AppendU32(out, kind);
    Append(out, body);
    return out;
}

std::vector<uint8_t> WB_BuildAniCommand(int16_t start, int16_t end, uint32_t channel, uint32_t code,
                                        const std::vector<uint8_t>& payload) {
    // Only the two times are preallocated, because they are put in place at 0 and 2. The flag word
    // and the payload are then appended, which gives 8 bytes plus the payload.
    std::vector<uint8_t> out(4, 0);
    PutI16(out.data(), start);
    PutI16(out.data() + 2, end);
    // Both values are masked so that neither spills into the other's bits. Channel 2 with code 5
    // gives 2 | 5 << 4 = 0x52, while channel 17 wraps to 1 and code 64 to 0.
    AppendU32(out, (channel & 15u) | ((code & 63u) << 4));
    Append(out, payload);
    return out;
}

// The records are joined without separators or lengths, so each entry must be a whole record as
// WB_BuildAniCommand returns it. An empty list still yields the four-byte count of zero.
std::vector<uint8_t> WB_BuildAniStream(const std::vector<std::vector<uint8_t>>& commands) {
    std::vector<uint8_t> out;
    AppendU32(out, static_cast<uint32_t>(commands.size()));
    for (const auto& command : commands) Append(out, command);
    return out;
}

std::vector<uint8_t> WB_BuildMenuFile(const WB_Menu& menu) {
    std::vector<uint8_t> strings;
    std::vector<uint8_t> offsets;
    for (const std::string& s : menu.strings) {
        // The offset is taken before the string is added, so it marks the string's first byte
        // relative to the start of the string block. For "" and "OK" the offsets are 0 and 1, and
        // the block is 4 bytes long with both terminators.
        AppendU32(offsets, static_cast<uint32_t>(strings.size()));
        strings.insert(strings.end(), s.begin(), s.end());
        strings.push_back(0);
    }
    std::vector<uint8_t> out;
    AppendU32(out, static_cast<uint32_t>(strings.size()));
    // This is the table's size in bytes, not its number of entries: two strings give 8. Both sizes
    // come first so that a reader can find the table behind the strings, which are not padded to a
    // multiple of four.
    AppendU32(out, static_cast<uint32_t>(offsets.size()));
    Append(out, strings);
    Append(out, offsets);
    AppendU32(out, static_cast<uint32_t>(menu.layers.size()));
    for (const WB_MenuLayer& layer : menu.layers) {
        AppendU32(out, layer.layer);
        // A layer stores its dynamic capacity before the static one, while the batches below store
        // static first. Swapping either pair would still give a file of the same size, so the
        // mistake would not show in the layout.
        AppendU32(out, layer.dynamic_capacity);
        AppendU32(out, layer.static_capacity);
        AppendU32(out, static_cast<uint32_t>(layer.batches.size()));
        for (const WB_MenuBatch& batch : layer.batches) {
            AppendU32(out, batch.key);
            AppendU32(out, batch.static_capacity);
            AppendU32(out, batch.dynamic_capacity);
        }
    }
    AppendU32(out, 0);
    // The node count sits between two words that are written as zero, and the node records start
    // right after the second.
    AppendU32(out, static_cast<uint32_t>(menu.nodes.size()));
    AppendU32(out, 0);
    for (const WB_MenuNode& node : menu.nodes) {
        Append(out, WB_BuildMenuNodeHeader(node));
        // A body's length is not written anywhere in the image, so the next header simply starts
        // where this body ends. A body that is too short or too long shifts every node after it.
        Append(out, node.body);
    }
    return out;
}

bool WB_WriteMenuFile(const char* path, const WB_Menu& menu) {
    // The whole image is built before the file is opened, so running out of memory while building
    // leaves the path untouched.
    const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
    cBPC_File file;
    if (file.Open(path, BPC_FILE_WRITE_BINARY) == nullptr) return false;
    file.Write(image.data(), 1, static_cast<int32_t>(image.size()));
    return file.Close();
}

std::vector<uint8_t> WB_BuildMenuTextureBlock(const float uv[4], uint32_t options) {
    std::vector<uint8_t> block(20, 0);
    for (int i = 0; i < 4; ++i) BPC_PutF32(block.data() + 4 * i, uv[i]);
    // Only the two option bits survive; higher bits are dropped.
    BPC_PutU32(block.data() + 16, options & 3u);
    return block;
}

namespace {
// A zeroed block of `size` bytes (28 or more) that starts with the viewport record.
std::vector<uint8_t> ViewportRecord(const WB_MenuViewportBlock& viewport, size_t size) {
    // Bytes 0-3 stay zero, and so does everything from 28 on until the caller fills it. The
    // record's last word ends at byte 28, which is why a smaller size would be written past its
    // end.
    std::vector<uint8_t> block(size, 0);
    BPC_PutF32(block.data() + 4, viewport.spare_value);
    BPC_PutF32(block.data() + 8, viewport.line_width);
    BPC_PutF32(block.data() + 12, viewport.field_of_view);
    BPC_PutU32(block.data() + 16, viewport.camera_id);
    // A state index of -1 is stored as 0xFFFFFFFF.
    BPC_PutU32(block.data() + 20, static_cast<uint32_t>(viewport.state_index));
    BPC_PutU32(block.data() + 24, viewport.options);
    return block;
}
}  // namespace

std::vector<uint8_t> WB_BuildMenuViewportBlock(const WB_MenuViewportBlock& viewport) { return ViewportRecord(viewport, 28); }

std::vector<uint8_t> WB_BuildMenuIconBlock(const WB_MenuViewportBlock& viewport, uint32_t options) {
    // Asking for 32 bytes makes room for the option word behind the viewport record.
    std::vector<uint8_t> block = ViewportRecord(viewport, 32);
    BPC_PutU32(block.data() + 28, options);
    return block;
}

std::vector<uint8_t> WB_BuildMenuSpinnerBlock(const WB_MenuViewportBlock& viewport) {
    // The size matches the icon's block, but the word at 28 is left zero.
    return ViewportRecord(viewport, 32);
}

std::vector<uint8_t> WB_BuildMenuPentBlock(const WB_MenuViewportBlock& viewport) { return ViewportRecord(viewport, 28); }

std::vector<uint8_t> WB_BuildMenuPieBlock(const WB_MenuViewportBlock& viewport) { return ViewportRecord(viewport, 28); }

std::vector<uint8_t> WB_BuildMenuGraphBlock(const WB_MenuViewportBlock& viewport, const WB_MenuGraphBlock& graph) {
    // The sizes add up as 28 for the viewport record, 8 for two IDs, 16 for four plane keys, 4 for
    // the colour and 4 for the options.
    std::vector<uint8_t> block = ViewportRecord(viewport, 60);
    BPC_PutU32(block.data() + 28, graph.popup_menu_id);
    BPC_PutU32(block.data() + 32, graph.text_id);
    for (size_t i = 0; i < 4; ++i) BPC_PutU32(block.data() + 36 + 4 * i, graph.plane_keys[i]);
    std::memcpy(block.data() + 52, graph.fixed_colour, 4);
    BPC_PutU32(block.data() + 56, graph.options);
    return block;
}

std::vector<uint8_t> WB_BuildMenuMenuBlock(const WB_MenuMenuBlock& menu) {
    std::vector<uint8_t> block(152, 0);
    BPC_PutU32(block.data(), static_cast<uint32_t>(menu.condition));
    BPC_PutU32(block.data() + 4, menu.flags);
    BPC_PutF32(block.data() + 8, menu.inset_left);
    BPC_PutF32(block.data() + 12, menu.inset_right);
    BPC_PutF32(block.data() + 16, menu.inset_top);
    BPC_PutF32(block.data() + 20, menu.inset_bottom);
    // The name has 128 bytes, from 24 to 151. Stopping at 127 keeps byte 151 at zero as the
    // terminator, so a 200-character name fills 24-150 and is cut there.
    const size_t n = std::min<size_t>(menu.script.size(), 127);
    for (size_t i = 0; i < n; ++i) block[24 + i] = static_cast<uint8_t>(menu.script[i]);
    return block;
}

namespace {
// The caption record's 32 bytes; `bits` are its alignment (0-1) and option (2).
void MenuWriter_TitleRecord(uint8_t* out, const uint8_t colour[4], const float layout[4], const uint8_t shadow[4],
                    uint32_t plane_key, uint16_t string, uint16_t bits) {
    std::memcpy(out, colour, 4);
    for (int i = 0; i < 4; ++i) BPC_PutF32(out + 4 + 4 * i, layout[i]);
    std::memcpy(out + 20, shadow, 4);
    BPC_PutU32(out + 24, plane_key);
    BPC_PutU16(out + 28, string);
    BPC_PutU16(out + 30, bits);
}
}  // namespace

// Needs 20 writable bytes at out. It clears all of them first, so it must run before anything else
// is put in that range; bytes 4-11 and 18-19 remain zero.
void WB_PutMenuFrameBlock(uint8_t* out, const WB_MenuFrameBlock& frame) {
    std::memset(out, 0, 20);
    BPC_PutU32(out, frame.options & 3u);
    BPC_PutU16(out + 12, static_cast<uint16_t>(frame.columns));
    BPC_PutU16(out + 14, static_cast<uint16_t>(frame.rows));
    BPC_PutU16(out + 16, static_cast<uint16_t>(frame.column_limit));
}

// Needs 32 writable bytes at out and fills them all, so the target does not have to be cleared
// beforehand.
void WB_PutMenuTitle(uint8_t* out, const WB_MenuTitle& title) {
    const float layout[4] = {title.offset[0], title.offset[1], title.scale[0], title.scale[1]};
    // Alignment takes bits 0-1 and the option bit 2: alignment 2 with the option set gives 6. An
    // alignment above 3 loses its higher bits.
    const uint16_t bits = static_cast<uint16_t>((title.alignment & 3u) | (title.option ? 4u : 0u));
    MenuWriter_TitleRecord(out, title.colour, layout, title.shadow, title.plane_key, title.string, bits);
}

std::vector<uint8_t> WB_BuildMenuLevelBlock(const WB_MenuFrameBlock& frame, bool strip, const WB_MenuTitle& title) {
    // 20 bytes of frame block, 4 for the strip word and 32 for the caption record.
    std::vector<uint8_t> block(56, 0);
    WB_PutMenuFrameBlock(block.data(), frame);
    BPC_PutU32(block.data() + 20, strip ? 1u : 0u);
    WB_PutMenuTitle(block.data() + 24, title);
    return block;
}

std::vector<uint8_t> WB_BuildMenuBoxBlock(const WB_MenuFrameBlock& frame, const WB_MenuBox& box) {
    std::vector<uint8_t> block(56, 0);
    WB_PutMenuFrameBlock(block.data(), frame);
    BPC_PutU32(block.data() + 20, box.plain ? 1u : 0u);
    // The five piece kinds fill bytes 24-43, so the band word has to start at 44.
    for (size_t i = 0; i < 5; ++i) BPC_PutU32(block.data() + 24 + 4 * i, static_cast<uint32_t>(box.pieces[i]));
    BPC_PutU32(block.data() + 44, box.band ? 1u : 0u);
    BPC_PutU32(block.data() + 48, box.outlined ? 1u : 0u);
    BPC_PutU32(block.data() + 52, box.outline_plane_key);
    return block;
}

std::vector<uint8_t> WB_BuildMenuFieldRecord(const WB_MenuField& field) {
    // The kind fixes the record's length, and the length then decides which tail is written below:
    // 60 bytes for text, 36 with an options word, 32 for the base alone. A new kind with a tail
    // needs a change here and in the matching branch.
    const size_t size = field.kind == 1 ? 60 : (field.kind == 2 || field.kind == 4) ? 36 : 32;
    std::vector<uint8_t> record(size, 0);
    uint8_t* p = record.data();
    // Bits 2-6 are cleared first so that stray bits in flag_bits cannot alter the kind. Kind 3
    // with flag_bits 0x81 gives 0x81 | 0x0C = 0x8D.
    BPC_PutU32(p, (field.flag_bits & ~(0x1Fu << 2)) | ((field.kind & 0x1Fu) << 2));
    BPC_PutF32(p + 4, field.x);
    BPC_PutF32(p + 8, field.y);
    BPC_PutF32(p + 12, field.width);
    BPC_PutF32(p + 16, field.height);
    BPC_PutU32(p + 24, field.nds_field);
    BPC_PutU32(p + 28, field.nds_context);
    if (size == 36) BPC_PutU32(p + 32, field.options);
    if (size == 60) {
        // The string index fills the lower half and four option bits sit above it: string 7 with
        // options 3 gives 0x30007. Bytes 44-51 of this record stay zero.
        BPC_PutU32(p + 32, field.string | ((field.options & 0xFu) << 16));
        std::memcpy(p + 36, field.shadow, 4);
        std::memcpy(p + 40, field.colour, 4);
        BPC_PutU32(p + 52, static_cast<uint32_t>(field.display_kind));
        BPC_PutU32(p + 56, field.font);
    }
    return record;
}

std::vector<uint8_t> WB_BuildMenuPageRecords(const WB_MenuPage& page) {
    std::vector<uint8_t> out(12, 0);
    BPC_PutU16(out.data(), static_cast<uint16_t>(page.columns.size()));
    BPC_PutU16(out.data() + 2, page.name);
    BPC_PutU32(out.data() + 4, page.highlight_key);
    BPC_PutU32(out.data() + 8, page.id);
    for (const WB_MenuColumn& c : page.columns) {
        uint8_t record[16] = {};
        // The fields take 7, 8, 8 and 8 bits, which leaves bit 31 clear. Each is masked, so too
        // large a value wraps instead of changing its neighbour. Options 1, page index 2, sheet
        // index 0 and gap 4 give 1 | 0x100 | 0x2000000 = 0x2000101.
        BPC_PutU32(record, (c.options & 0x7Fu) | ((c.page_index & 0xFFu) << 7) | ((c.sheet_index & 0xFFu) << 15) |
                               ((c.gap & 0xFFu) << 23));
        BPC_PutU32(record + 4, c.width & 0xFFFFu);
        BPC_PutU32(record + 8, c.cell.kind);
        BPC_PutU32(record + 12, c.id);
        out.insert(out.end(), record, record + 16);
        // Works on a copy because the page is const. Forcing kind 1 makes the header a 60-byte
        // text record whatever kind the caller left in it.
        WB_MenuField header = c.header;
        header.kind = 1;
        const std::vector<uint8_t> h = WB_BuildMenuFieldRecord(header);
        out.insert(out.end(), h.begin(), h.end());
        // The kind word above is written even when no template record follows. A column therefore
        // takes 16 + 60 = 76 bytes for kind 0, and 108 for kind 3 with its 32-byte template.
        if (c.cell.kind >= 1 && c.cell.kind <= 5) {
            const std::vector<uint8_t> t = WB_BuildMenuFieldRecord(c.cell);
            out.insert(out.end(), t.begin(), t.end());
        }
    }
    return out;
}

std::vector<uint8_t> WB_BuildMenuSheetBlock(const WB_MenuFrameBlock& frame, const WB_MenuSheet& sheet) {
    std::vector<uint8_t> block(56, 0);
    WB_PutMenuFrameBlock(block.data(), frame);
    // Flags 1-3 and 5-8 go to bits 8-14.
    constexpr uint32_t kFlagOfBit[7] = {1, 2, 3, 5, 6, 7, 8};
    uint32_t word = sheet.highlight & 0xFFu;
    // The table closes the gap left by flag 4, so flags 1-3 land on bits 8-10 and flags 5-8 on
    // bits 11-14. The default flags 7 and 8 set bits 13 and 14, giving 0x6000. Flags 0 and 4 are
    // not stored.
    for (uint32_t i = 0; i < 7; ++i)
        if ((sheet.flags & (1u << kFlagOfBit[i])) != 0) word |= 1u << (8 + i);
    word |= (sheet.cursor_alpha & 0xFFu) << 16;
    BPC_PutU32(block.data() + 20, word);
    BPC_PutU32(block.data() + 24, static_cast<uint32_t>(sheet.pages.size()));
    BPC_PutU32(block.data() + 28, static_cast<uint32_t>(sheet.header_height));
    BPC_PutU32(block.data() + 32, static_cast<uint32_t>(sheet.row_height));
    for (size_t i = 0; i < 4; ++i) BPC_PutU32(block.data() + 36 + 4 * i, sheet.plane_keys[i]);
    BPC_PutU32(block.data() + 52, sheet.empty_notice);
    // Pages are appended only once the 56-byte head is complete. Inserting can move the buffer, so
    // no pointer into the block may be kept across this loop.
    for (const WB_MenuPage& page : sheet.pages) {
        const std::vector<uint8_t> records = WB_BuildMenuPageRecords(page);
        block.insert(block.end(), records.begin(), records.end());
    }
    return block;
}

std::vector<uint8_t> WB_BuildMenuScrollBarBlock(const WB_MenuFrameBlock& frame) {
    std::vector<uint8_t> block(20, 0);
    WB_PutMenuFrameBlock(block.data(), frame);
    return block;
}

std::vector<uint8_t> WB_BuildMenuTextBlock(const WB_MenuTextBlock& text) {
    std::vector<uint8_t> block(68, 0);
    // Calls the record helper directly instead of WB_PutMenuTitle, because this block holds its
    // layout and flags ready-made. The flags are therefore stored unmasked, and title_options goes
    // where other captions keep their shadow colour.
    MenuWriter_TitleRecord(block.data(), text.title_colour, text.title_layout, text.title_options, text.title_plane_key,
                   text.title_string, text.title_flags);
    BPC_PutF32(block.data() + 32, text.scroll_speed);
    // The two factors of 1 and the 255 at byte 44 are constants that callers cannot set through
    // WB_MenuTextBlock.
    BPC_PutF32(block.data() + 36, 1.0f);
    BPC_PutF32(block.data() + 40, 1.0f);
    block[44] = 255;
    BPC_PutU32(block.data() + 48, text.linked_text_id);
    BPC_PutU32(block.data() + 52, text.font_id);
    BPC_PutF32(block.data() + 56, text.line_height);
    // The length is limited to 10 bits above the string index: index 3 with length 255 gives
    // 0x00FF0003. A length of 1024 would be stored as 0.
    BPC_PutU32(block.data() + 60, text.string_index | (static_cast<uint32_t>(text.max_length & 0x3FFu) << 16));
    BPC_PutU32(block.data() + 64, text.flags);
    return block;
}

std::vector<uint8_t> WB_BuildMenuTickBoxBlock(const WB_MenuFrameBlock& frame, const WB_MenuTickBoxBlock& box) {
    std::vector<uint8_t> block(100, 0);
    WB_PutMenuFrameBlock(block.data(), frame);
    BPC_PutU32(block.data() + 20, static_cast<uint32_t>(box.caption_place));
    // The caption owns bytes 24-87. Copying at most 63 leaves byte 87 zero, so the text stays
    // terminated.
    std::memcpy(block.data() + 24, box.caption.data(), std::min<size_t>(box.caption.size(), 63));
    std::memcpy(block.data() + 88, box.caption_colour, 4);
    BPC_PutU32(block.data() + 96, box.font_id);
    return block;
}

std::vector<uint8_t> WB_BuildMenuTabListBlock(const WB_MenuFrameBlock& frame, const std::vector<WB_MenuTab>& tabs) {
    constexpr size_t kRecord = 68;
    // Sized for all tabs at once, so the record pointers below stay valid through the loop. Tab 2
    // starts at 24 + 2 * 68 = 160, and an empty list leaves just the 24-byte head.
    std::vector<uint8_t> block(24 + kRecord * tabs.size(), 0);
    WB_PutMenuFrameBlock(block.data(), frame);
    BPC_PutU32(block.data() + 20, static_cast<uint32_t>(tabs.size()));
    for (size_t i = 0; i < tabs.size(); ++i) {
        uint8_t* record = block.data() + 24 + kRecord * i;
        // The limit is the full 64 bytes, one more than the tick box allows. A reader must stop at
        // 64, since the target ID follows immediately.
        std::memcpy(record, tabs[i].caption.data(), std::min<size_t>(tabs[i].caption.size(), 64));
        BPC_PutU32(record + 64, tabs[i].target_id);
    }
    return block;
}

// The plane_keys parameter is a plain pointer despite its [4], so the caller must supply four
// readable keys.
std::vector<uint8_t> WB_BuildMenuPanelSpinnerBlock(const WB_MenuFrameBlock& frame, const uint32_t plane_keys[4]) {
    std::vector<uint8_t> block(36, 0);
    WB_PutMenuFrameBlock(block.data(), frame);
    for (size_t i = 0; i < 4; ++i) BPC_PutU32(block.data() + 20 + 4 * i, plane_keys[i]);
    return block;
}

std::vector<uint8_t> WB_BuildMenuFreqBonusBlock(uint32_t record_word, const WB_MenuTitle& title) {
    // This block has no frame block: the caption record starts at 4, right behind the record word.
    std::vector<uint8_t> block(36, 0);
    BPC_PutU32(block.data(), record_word);
    WB_PutMenuTitle(block.data() + 4, title);
    return block;
}

std::vector<uint8_t> WB_BuildMenuLineGraphBlock(const WB_MenuFrameBlock& frame, const WB_MenuLineGraphBlock& graph) {
    std::vector<uint8_t> block(48, 0);
    WB_PutMenuFrameBlock(block.data(), frame);
    BPC_PutU32(block.data() + 20, graph.flags);
    BPC_PutU32(block.data() + 24, static_cast<uint32_t>(graph.draw_mode));
    BPC_PutU32(block.data() + 28, static_cast<uint32_t>(graph.line_thickness));
    BPC_PutU32(block.data() + 32, static_cast<uint32_t>(graph.marker_size));
    std::memcpy(block.data() + 36, graph.marker_colour, 4);
    BPC_PutU32(block.data() + 40, static_cast<uint32_t>(graph.grid_spacing));
    BPC_PutU32(block.data() + 44, static_cast<uint32_t>(graph.marker_kind));
    return block;
}

std::vector<uint8_t> WB_BuildMenuButtonBlock(const WB_MenuFrameBlock& frame, const WB_MenuButtonBlock& button) {
    std::vector<uint8_t> block(28, 0);
    WB_PutMenuFrameBlock(block.data(), frame);
    // The masks keep each field in its own bits. Caption 5, anchor 1, style 2 and alignment 1 give
    // 5 | 0x10000 | 0x80000 | 0x200000 = 0x290005.
    BPC_PutU32(block.data() + 20, static_cast<uint32_t>(button.caption) | (button.anchor & 3u) << 16 |
                                      (button.style & 7u) << 18 | (button.alignment & 3u) << 21);
    BPC_PutU32(block.data() + 24, static_cast<uint32_t>(button.min_width));
    return block;
}

std::vector<uint8_t> WB_BuildMenuSelectBoxBlock(const WB_MenuFrameBlock& frame, const WB_MenuSelectBoxBlock& box) {
    std::vector<uint8_t> block(52, 0);
    WB_PutMenuFrameBlock(block.data(), frame);
    BPC_PutU32(block.data() + 20, box.bits);
    BPC_PutU32(block.data() + 24, static_cast<uint32_t>(box.item_field));
    BPC_PutU32(block.data() + 28, static_cast<uint32_t>(box.item_context));
    // Copies both four-byte colours at once, which works because the rows of the array lie next to
    // each other.
    std::memcpy(block.data() + 32, box.colours, 8);
    BPC_PutU16(block.data() + 40, box.font_ref[0]);
    BPC_PutU16(block.data() + 42, box.font_ref[1]);
    BPC_PutF32(block.data() + 44, box.font_size);
    BPC_PutF32(block.data() + 48, box.text_y);
    return block;
}

std::vector<uint8_t> WB_BuildMenuScalerBlock(const WB_MenuFrameBlock& frame, const WB_MenuScalerBlock& gauge,
                                             const WB_MenuTitle& title) {
    std::vector<uint8_t> block(64, 0);
    WB_PutMenuFrameBlock(block.data(), frame);
    std::memcpy(block.data() + 20, gauge.number_colour, 4);
    BPC_PutU32(block.data() + 24, gauge.gauge_flags);
    BPC_PutU32(block.data() + 28, static_cast<uint32_t>(gauge.range));
    // The caption record fills bytes 32-63, exactly up to the end of the block, so any field added
    // before it means a larger block.
    WB_PutMenuTitle(block.data() + 32, title);
    return block;
}
