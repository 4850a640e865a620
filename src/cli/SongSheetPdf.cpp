// The song sheet as PDF, drawn with cairo: the same texts, bars and diagrams as the SVG sheet.

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "cli/SongSheet.h"
#include "ukecode/theory/PlayerView.h"

namespace cli {

namespace {

// Chooses the face by the same three tests as the SVG sheet, so both show a text in the same
// style.
void setFont(cairo_t* cr, SheetFont font) {
    cairo_select_font_face(cr, fontIsMono(font) ? "DejaVu Sans Mono" : "DejaVu Sans",
                           fontIsItalic(font) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           fontIsBold(font) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, fontSize(font));
}

// Centres by the advance, not by the inked width, and measures with the font that is set at the
// time, so face and size must be chosen before the call.
void centredText(cairo_t* cr, double x, double y, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, x - extents.x_advance / 2, y);
    cairo_show_text(cr, text.c_str());
}

// Sets its own colour, face and line width, so it does not depend on what was drawn before it. The
// gaps and offsets are those of the diagram in sheetSvg and have to stay equal to them.
void drawDiagram(cairo_t* cr, const SheetDiagram& diagram) {
    constexpr double STRING_GAP = 8;
    constexpr double FRET_GAP = 9;
    const double x = diagram.x;
    const double y = diagram.y;
    cairo_set_source_rgb(cr, 0.13, 0.13, 0.13);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 10);
    centredText(cr, x + 1.5 * STRING_GAP, y - 10, diagram.chord.name);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // The grey set here may stay behind on return, because the next diagram and each text set
    // their colour again.
    if (!diagram.chord.frets) {
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
        cairo_set_font_size(cr, 14);
        centredText(cr, x + 1.5 * STRING_GAP, y + 22, "?");
        return;
    }
    const ukecode::FretsByColumn& frets = *diagram.chord.frets;
    const std::optional<int> start = ukecode::shapeStartFret(frets);
    const int first = start.value_or(1);
    // The strings and the lower four fret lines are gathered into one path and stroked once. The
    // top line is left out, since cairo applies the width in force at the stroke and the nut needs
    // 2.5 instead of 0.8.
    cairo_set_line_width(cr, 0.8);
    for (int s = 0; s < 4; ++s) {
        cairo_move_to(cr, x + s * STRING_GAP, y);
        cairo_line_to(cr, x + s * STRING_GAP, y + 4 * FRET_GAP);
    }
    for (int f = 1; f <= 4; ++f) {
        cairo_move_to(cr, x, y + f * FRET_GAP);
        cairo_line_to(cr, x + 3 * STRING_GAP, y + f * FRET_GAP);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, start ? 0.8 : 2.5);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 3 * STRING_GAP, y);
    cairo_stroke(cr);
    cairo_set_font_size(cr, 7);
    if (start) {
        cairo_move_to(cr, x + 3 * STRING_GAP + 4, y + FRET_GAP - 1);
        cairo_show_text(cr, ukecode::fretLabel(*start).c_str());
    }
    cairo_set_line_width(cr, 0.8);
    for (int s = 0; s < 4; ++s) {
        const int fret = frets[static_cast<std::size_t>(s)];
        const double cx = x + s * STRING_GAP;
        if (fret < 0) {
            centredText(cr, cx, y - 2, "x");
        } else if (fret == 0) {
            // Without a new sub path cairo would join the circle to the current point, which
            // showing the fret label or an "x" leaves behind, by a stray line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, y - 4, 2, 0, 6.2832);
            cairo_stroke(cr);
        } else if (fret - first < 4) {
            // The same placing as in the SVG: with first at 1, fret 3 is centred 2.5 * 9 = 22.5
            // points below the top line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, y + (fret - first + 0.5) * FRET_GAP, 3, 0, 6.2832);
            cairo_fill(cr);
        }
    }
}

}  // namespace

namespace {

// Draws the pages on a PDF surface made by the caller; the reason on failure, or "".
std::string drawPages(cairo_surface_t* surface, const std::vector<SheetPage>& pages) {
    // Cairo returns a surface object even when it could not create a working one, so the status
    // has to be asked for. The surface is owned here from the call on and is destroyed on this
    // path too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        const std::string reason = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return reason;
    }
    cairo_t* cr = cairo_create(surface);
    for (const SheetPage& page : pages) {
        for (const SheetText& text : page.texts) {
            setFont(cr, text.font);
            // The colours are the SVG's written as fractions: 8a, 2b and e2 are 138, 43 and 226 of
            // 255, about 0.54, 0.17 and 0.89.
            if (text.font == SheetFont::Chord)
                cairo_set_source_rgb(cr, 0.54, 0.17, 0.89);
            else
                cairo_set_source_rgb(cr, 0.13, 0.13, 0.13);
            cairo_move_to(cr, text.x, text.y);
            cairo_show_text(cr, text.text.c_str());
        }
        cairo_set_source_rgb(cr, 0.54, 0.17, 0.89);
        for (const SheetBar& bar : page.bars) {
            cairo_rectangle(cr, bar.x, bar.top, 2, bar.bottom - bar.top);
            cairo_fill(cr);
        }
        for (const SheetDiagram& diagram : page.diagrams) drawDiagram(cr, diagram);
        // Emits the page and leaves an empty one for the next round.
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF, so a failure to write may show only now. The
    // status is therefore read after this and before the surface is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(status);
}

// The font caches cairo and fontconfig keep are freed after each sheet: nothing else in the
// program uses them (the app draws its texts with SDL_ttf), and fontconfig's patterns that cairo
// holds would otherwise never be released. The next sheet sets them up again.
void releaseFontCaches() {
    // Cairo goes first, because it still holds fontconfig patterns that FcFini needs released. No
    // cairo object may be alive at this point; drawPages has destroyed its context and surface by
    // then.
    cairo_debug_reset_static_data();
    FcFini();
}

// Cairo calls this repeatedly with pieces of the PDF in order. The length is passed on because the
// data may contain zero bytes.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// An empty reason from drawPages means success and is passed on as an empty text; otherwise the
// path goes in front of cairo's reason.
std::string writeSheetPdf(const std::vector<SheetPage>& pages, PageSize size, const std::string& path) {
    const std::string reason =
        drawPages(cairo_pdf_surface_create(path.c_str(), size.width, size.height), pages);
    releaseFontCaches();
    return reason.empty() ? "" : path + ": cannot be written (" + reason + ")";
}

// The stream writes into bytes until the surface is finished, which drawPages does before it
// returns, so bytes is complete when it is handed back. On success error is left as it was.
std::optional<std::string> sheetPdf(const std::vector<SheetPage>& pages, PageSize size, std::string& error) {
    std::string bytes;
    const std::string reason =
        drawPages(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, size.width, size.height), pages);
    releaseFontCaches();
    if (reason.empty()) return bytes;
    error = "the PDF could not be made (" + reason + ")";
    return std::nullopt;
}

}  // namespace cli
