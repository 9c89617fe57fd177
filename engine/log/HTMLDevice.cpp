#include "engine/log/HTMLDevice.h"

namespace kro::log {
namespace {

using tools::concat;

constexpr std::string_view kSpacer = R"(<td width="20px"></td>)";

std::string escape(std::string_view text)
{
    std::string html;
    for (const char byte : text) {
        switch (byte) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '\n':
            html += "<br>";
            break;
        default:
            html += byte;
        }
    }
    return html;
}

} // namespace

HTMLDevice::HTMLDevice(std::string_view fileName) : m_file(fileName)
{
    m_file.append(concat("<html><head><title>Dizodazi yet?</title>"
                         R"(<link rel="StyleSheet" href="style.css" type="text/css"></head>)"
                         R"(<body><div align="center"><br><b>Dizodazi yet?</b><br><br>Session started on )",
                         getDateTimeText(), "<br><br><br><table>"));
}

void HTMLDevice::writeEntry(LogLevel level, std::string_view tag, std::string_view text)
{
    std::string row = concat("<tr><td>", getTimeText(), "</td>", kSpacer);
    const std::string_view name = getLevelName(level);
    if (level != LogLevel::None && !name.empty()) {
        const auto cell = [name](std::string_view contents) {
            return concat("<td class=\"", name, "\">", escape(contents), "</td>");
        };
        row += concat(cell(name), kSpacer, cell(tag), kSpacer, cell(text));
    }
    m_file.append(row + "</tr>");
}

void HTMLDevice::close()
{
    m_file.append(concat("</table><br><br>Session ended on ", getDateTimeText(), "<br><br></div></body></html>"));
    m_file.close();
}

} // namespace kro::log
