/*
 * Turns a JsonElement tree into text in one depth-first walk that appends to a single buffer.
 * Write picks the form by kind and is called again from WriteArray and WriteObject for the
 * children, with the nesting level passed down. Compact and indented output share this path and
 * differ only in NewLine and in the blank after a colon.
 */
#include "core/json/JsonWriter.h"

#include "core/json/JsonEscaping.h"

#include <cstddef>
#include <string_view>

namespace Korvane::Pallox::Core::Json {

namespace {

class Writer {
public:
    explicit Writer(bool indented) noexcept : indented_(indented) {}

    // `level` is the number of arrays and objects around the value: 0 for the root, one more for
    // each step down.
    void Write(const JsonElement& value, std::size_t level) {
        switch (value.GetKind()) {
        case JsonElement::Kind::Null:
            out_ += "null";
            return;
        case JsonElement::Kind::False:
            out_ += "false";
            return;
        case JsonElement::Kind::True:
            out_ += "true";
            return;
        case JsonElement::Kind::Number:
            // The stored text goes out as it is, so 1.50 does not become 1.5.
            out_ += value.Scalar();
            return;
        case JsonElement::Kind::String:
            AppendJsonString(out_, std::string_view(value.Scalar()));
            return;
        case JsonElement::Kind::Array:
            WriteArray(value, level);
            return;
        case JsonElement::Kind::Object:
            WriteObject(value, level);
            return;
        }
    }

    // Moves the buffer out, so it has to be the last call on a Writer; Written makes a new one for
    // each text.
    [[nodiscard]] std::string Take() noexcept { return std::move(out_); }

private:
    void WriteArray(const JsonElement& array, std::size_t level) {
        out_ += '[';
        for (std::size_t index = 0; index < array.Elements().size(); ++index) {
            StartItem(index, level + 1);
            Write(array.Elements()[index], level + 1);
        }
        EndItems(array.Elements().empty(), level);
        out_ += ']';
    }

    void WriteObject(const JsonElement& object, std::size_t level) {
        out_ += '{';
        for (std::size_t index = 0; index < object.Members().size(); ++index) {
            const JsonElement::Member& member = object.Members()[index];
            StartItem(index, level + 1);
            AppendJsonString(out_, std::string_view(member.Name));
            out_ += indented_ ? ": " : ":";
            Write(member.Value, level + 1);
        }
        EndItems(object.Members().empty(), level);
        out_ += '}';
    }

    void StartItem(std::size_t index, std::size_t level) {
        // The comma goes before each item but the first, so none trails.
        if (index > 0) {
            out_ += ',';
        }
        NewLine(level);
    }

    void EndItems(bool empty, std::size_t level) {
        // Without this test an empty array would be split over two lines when indented.
        if (!empty) {
            NewLine(level);
        }
    }

    void NewLine(std::size_t level) {
        if (indented_) {
            out_ += "\r\n";
            // Level 2 gives four blanks; level 0, the root's closing bracket, gives none.
            out_.append(level * 2, ' ');
        }
    }

    bool indented_;
    std::string out_;
};

std::string Written(const JsonElement& value, bool indented) {
    Writer writer(indented);
    writer.Write(value, 0);
    return writer.Take();
}

} // namespace

std::string ToCompactJson(const JsonElement& value) {
    return Written(value, false);
}

std::string ToIndentedJson(const JsonElement& value) {
    return Written(value, true);
}

} // namespace Korvane::Pallox::Core::Json
