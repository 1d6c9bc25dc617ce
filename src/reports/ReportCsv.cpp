/*
 * Exports a report table to a CSV file. The path through it is: propose a name, let the user
 * choose the file, build the whole content in memory, then write it in one go. Choosing and saving
 * can also be called separately, and both answer with false when nothing was written or chosen.
 */
#include "reports/ReportCsv.h"

#include "db/DbUtil.h"
#include "platform/BasesAbertas.h"
#include "platform/FicheiroSaida.h"
#include "platform/FileChooser.h"
#include "platform/MessageHandler.h"
#include "platform/TextoCsv.h"
#include "reports/ReportTable.h"

#include <QFileInfo>

QByteArray ReportCsv::Conteudo(const ReportTable& tabela) {
    QByteArray dados;
    if (!tabela.tituloExportacao.isEmpty())
        dados += TextoCsv::ParaWindows1252(tabela.tituloExportacao + QStringLiteral("\r\n"));
    QStringList cabecalho = tabela.cabecalhoExportacao;
    // Without export headings of its own, the table exports its column headings.
    if (cabecalho.isEmpty()) {
        for (const ReportColuna& c : tabela.colunas)
            cabecalho << c.cabecalho;
    }
    dados += TextoCsv::Linha(cabecalho);
    // Rows follow the displayed order, and a row that yields no fields is left out rather than
    // written as a blank line.
    for (int p = 0; p < tabela.NumLinhasExibidas(); ++p) {
        const QStringList campos = tabela.CamposExportados(p);
        if (!campos.isEmpty())
            dados += TextoCsv::Linha(campos);
    }
    return dados;
}

QString ReportCsv::NomeProposto(const ReportTable& tabela) {
    return MakeValidFileName(tabela.nomeExportacao) + QStringLiteral(".csv");
}

bool ReportCsv::Grava(const ReportTable& tabela, const QString& pedido) {
    // The name is settled first, so that the error message shows the very path that was tried.
    const QString caminho = TextoCsv::NomeCsv(pedido);
    QString erro;
    if (CFicheiroSaida::Grava(caminho, Conteudo(tabela), erro) == CFicheiroSaida::Gravado)
        return true;
    ShowMessageBox(CBasesAbertas::Mensagem(QStringLiteral("Erro na abertura do ficheiro %1. ").arg(caminho),
                                           erro.left(512)),
                   QString(), MB_ICONWARNING);
    return false;
}

bool ReportCsv::EscolheFicheiro(const QString& nomeProposto, QString& caminho) {
    auto chooser = CFileChooser::Current();
    int filtro = 0;
    return chooser && chooser->EscolheFicheiroGravar(
                          QStringLiteral("Exportar Para"), {QStringLiteral("Texto (*.csv)")},
                          {QStringLiteral("*.csv")}, QStringLiteral("csv"), nomeProposto, caminho, filtro);
}

bool ReportCsv::Exporta(const ReportTable& tabela) {
    QString caminho;
    // The order matters: a cancelled dialog or an absent file chooser stops here, before anything
    // is written and without a message.
    return EscolheFicheiro(NomeProposto(tabela), caminho) && Grava(tabela, caminho);
}
