/*
 * Keeps one scaled copy of each shared bitmap in a function-local array whose slot i belongs to
 * the id in kOrdem[i]. LoadSharedBitmaps fills the slots from the resources, GetSharedBitmap
 * searches kOrdem for the slot, and FreeSharedBitmaps leaves null images behind.
 */
#include "model/print/SharedBitmaps.h"

#include "model/print/DrawHelpers.h"

#include <QString>

#include <array>

// The resources of a static library are registered by name, outside any namespace.
static void initResources() {
    Q_INIT_RESOURCE(orvo_bitmaps);
}

namespace {

constexpr std::array<int, 13> kOrdem = {
    BMP_PROIBIDO,         BMP_PROIBIDO_SEL, BMP_ESCOLHA1,     BMP_ESCOLHA2,  BMP_ESCOLHA3,
    BMP_ESCOLHA1_SEL,     BMP_ESCOLHA2_SEL, BMP_ESCOLHA3_SEL, BMP_AULA_FIXA, BMP_VARIAS_AULAS,
    BMP_VARIAS_AULAS_SEL, BMP_RESERVA,      BMP_RESERVA_SEL};

std::array<QImage, 13>& bitmaps() {
    static std::array<QImage, 13> b;
    return b;
}

} // namespace

void ScaleBitmapForDpi(QImage& bitmap, int escala) {
    if (bitmap.isNull())
        return;
    // Integer division rounds down: 15 pixels at 150 percent give 22.
    const int w = bitmap.width() * escala / 100;
    const int h = bitmap.height() * escala / 100;
    bitmap = bitmap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ScaleBitmapForDpi(QImage& bitmap) {
    ScaleBitmapForDpi(bitmap, GetDpiScale());
}

void LoadSharedBitmaps() {
    initResources();
    for (size_t i = 0; i < kOrdem.size(); ++i) {
        QImage img(QStringLiteral(":/bitmaps/%1.xpm").arg(kOrdem[i]));
        // A resource that fails to load leaves a null image, which the scaling skips.
        ScaleBitmapForDpi(img);
        bitmaps()[i] = img;
    }
}

void FreeSharedBitmaps() {
    for (QImage& img : bitmaps())
        img = QImage();
}

const QImage& GetSharedBitmap(int id) {
    // Static, so that the returned reference outlives the call.
    static const QImage nenhum;
    for (size_t i = 0; i < kOrdem.size(); ++i)
        if (kOrdem[i] == id)
            return bitmaps()[i];
    return nenhum;
}
