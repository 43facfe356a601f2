#include "platform/windows/DialogTemplate.h"

#include "platform/windows/DialogStyles.h"

#include <limits>
#include <stdexcept>

namespace Korvane::Pallox::Platform::Windows {
namespace {

constexpr std::size_t InitialCapacity = 512;
constexpr std::uint16_t PointSize = 9;
constexpr std::uint16_t FontWeight = 400;
constexpr std::uint8_t DefaultCharset = 1;
constexpr char16_t Typeface[] = u"Segoe UI";
// Announces that an ordinal follows where a class name could stand.
constexpr std::uint16_t OrdinalMarker = 0xFFFF;

// Little-endian writer of the template's fields.
class TemplateWriter {
public:
    TemplateWriter() { bytes_.reserve(InitialCapacity); }

    void WriteU8(std::uint8_t value) { bytes_.push_back(value); }
    void WriteU16(std::uint16_t value) {
        WriteU8(static_cast<std::uint8_t>(value & 0xFFU));
        WriteU8(static_cast<std::uint8_t>(value >> 8U));
    }
    void WriteI16(std::int16_t value) { WriteU16(static_cast<std::uint16_t>(value)); }
    void WriteU32(std::uint32_t value) {
        WriteU16(static_cast<std::uint16_t>(value & 0xFFFFU));
        WriteU16(static_cast<std::uint16_t>(value >> 16U));
    }
    // The code units, then one zero unit; an empty text is the zero unit alone.
    void WriteString(Core::Base::TextView text) {
        for (const char16_t unit : text) {
            WriteU16(static_cast<std::uint16_t>(unit));
        }
        WriteU16(0);
    }
    void Align4() {
        while (bytes_.size() % 4 != 0) {
            WriteU8(0);
        }
    }

    // Moves the buffer out, so it has to be the last call on the writer.
    [[nodiscard]] std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

std::uint16_t ItemCount(std::size_t count) {
    if (count > std::numeric_limits<std::uint16_t>::max()) {
        throw std::overflow_error("A dialog template holds at most 65,535 controls.");
    }
    return static_cast<std::uint16_t>(count);
}

std::uint32_t ItemId(std::int32_t id) {
    if (id < 0) {
        throw std::overflow_error("A dialog control id cannot be negative.");
    }
    return static_cast<std::uint32_t>(id);
}

void WriteHeader(TemplateWriter& writer, const DialogTemplate& dialog) {
    // Version 1 and the 0xFFFF after it mark the template as an extended one.
    writer.WriteU16(1);
    writer.WriteU16(0xFFFF);
    writer.WriteU32(0);
    writer.WriteU32(0);
    // The font fields below are written for each dialog, and without this bit the system would not
    // expect them and would misread what follows.
    writer.WriteU32(dialog.Style | DialogStyles::DsSetFont);
    writer.WriteU16(ItemCount(dialog.Items.size()));
    writer.WriteI16(0);
    writer.WriteI16(0);
    writer.WriteI16(dialog.Cx);
    writer.WriteI16(dialog.Cy);
    writer.WriteU16(0);
    writer.WriteU16(0);
    writer.WriteString(dialog.Title);
    writer.WriteU16(PointSize);
    writer.WriteU16(FontWeight);
    writer.WriteU8(0);
    writer.WriteU8(DefaultCharset);
    writer.WriteString(Typeface);
}

void WriteItem(TemplateWriter& writer, const DialogItem& item) {
    // Aligning before an item, not after it, leaves no padding behind the last one.
    writer.Align4();
    writer.WriteU32(0);
    writer.WriteU32(0);
    writer.WriteU32(item.Style | DialogStyles::WsChild | DialogStyles::WsVisible);
    writer.WriteI16(item.X);
    writer.WriteI16(item.Y);
    writer.WriteI16(item.Cx);
    writer.WriteI16(item.Cy);
    writer.WriteU32(ItemId(item.Id));
    if (item.ClassName) {
        writer.WriteString(*item.ClassName);
    } else {
        writer.WriteU16(OrdinalMarker);
        writer.WriteU16(item.ClassOrdinal);
    }
    writer.WriteString(item.Text);
    // The size of the creation data: none follows.
    writer.WriteU16(0);
}

} // namespace

std::vector<std::uint8_t> DialogTemplate::ToBytes() const {
    TemplateWriter writer;
    WriteHeader(writer, *this);
    for (const DialogItem& item : Items) {
        WriteItem(writer, item);
    }
    return writer.Take();
}

} // namespace Korvane::Pallox::Platform::Windows
