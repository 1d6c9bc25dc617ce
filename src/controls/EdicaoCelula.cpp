#include "controls/EdicaoCelula.h"

#include "platform/AposEspera.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>

#include <utility>

namespace {

// Kept on each editor: its cell, whether its value was committed, whether its end was told.
constexpr const char* kCelula = "orvoCelula";
constexpr const char* kDado = "orvoDado";
constexpr const char* kTerminada = "orvoTerminada";
// Kept on a view while the box of its answer waits.
constexpr const char* kCaixaPendente = "orvoCaixaPendente";

} // namespace

CEdicaoCelula::CEdicaoCelula(QAbstractItemView* vista) : QStyledItemDelegate(vista) {
    vista->setItemDelegate(this);
    // Connected after the view's own slot: a cancelled edit is told once its editor is out of the
    // view. An edit that gave its value is told from destroyEditor.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
        if (editor)
            Termina(editor, editor->property(kCelula).value<QPersistentModelIndex>(), false);
    });
}

void CEdicaoCelula::DepoisDoEditor(QAbstractItemView* vista, std::function<void()> caixa,
                                   std::function<void()> resto) {
    if (!vista)
        return;
    if (caixa) {
        if (vista->property(kCaixaPendente).toBool())
            return;
        vista->setProperty(kCaixaPendente, true);
    }
    // Queued: the editor's key or focus handling and the view's closing of it run to their end
    // first. Delivered while a statement waits for another program's lock, the answer (its box, a
    // list read again) waits until the wait is over.
    QCoreApplication* app = QCoreApplication::instance();
    auto resposta = [vista = QPointer<QAbstractItemView>(vista), caixa = std::move(caixa),
                     resto = std::move(resto)] {
        if (caixa)
            caixa();
        // The box's own loop may have closed the window. Until the answer is given the view takes
        // no other box: the box takes the focus from an editor opened meanwhile (Tab opens the
        // next cell's, or the same cell's again on the last row), which commits what it holds.
        if (vista && resto)
            resto();
        if (vista && caixa)
            vista->setProperty(kCaixaPendente, false);
    };
    QMetaObject::invokeMethod(
        app,
        [app, resposta = std::move(resposta)]() mutable { CAposEspera::Executa(app, std::move(resposta)); },
        Qt::QueuedConnection);
}

QWidget* CEdicaoCelula::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->setProperty(kCelula, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

void CEdicaoCelula::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    QStyledItemDelegate::setModelData(editor, model, index);
    editor->setProperty(kDado, true);
}

void CEdicaoCelula::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    QStyledItemDelegate::destroyEditor(editor, index);
    // A committed editor ends here, whether the editor closed itself or the view closed it (its
    // current item moved); one that only went with its rows tells nothing.
    if (editor->property(kDado).toBool())
        Termina(editor, index, true);
}

void CEdicaoCelula::Termina(QWidget* editor, const QModelIndex& index, bool dado) const {
    if (editor->property(kTerminada).toBool())
        return;
    editor->setProperty(kTerminada, true);
    if (index.isValid())
        emit const_cast<CEdicaoCelula*>(this)->EdicaoTerminada(index, dado);
}
