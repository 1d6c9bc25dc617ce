#include "interchange/ExportacaoHorarios.h"

#include "interchange/PaginaSite.h"
#include "interchange/TreeMenuHTML.h"
#include "model/TemHorario.h"
#include "platform/FicheiroSaida.h"
#include "platform/GravacaoPasta.h"
#include "platform/MessageHandler.h"
#include "platform/ProgressHandler.h"

#include <QDir>
#include <QFileInfo>

CExportacaoHorarios::Escritos
CExportacaoHorarios::ExportHorariosHtml(bool semanas, const std::vector<TemHorario*>& horarios,
                                        const std::vector<CSolucaoHorario*>& solucoes, const QString& caminho,
                                        int tipo) {
    const QFileInfo indice(caminho);
    const QDir pasta = indice.absoluteDir();
    const QString base = indice.completeBaseName();
    const QString titulo = CPaginaSite::TituloSite(tipo);
    const QString paginaTitulo = CPaginaSite::NomePagina(QStringLiteral("title_"), base);
    const QString paginaMenu = CPaginaSite::NomePagina(QStringLiteral("menu_"), base);
    const QString paginaConteudo = CPaginaSite::NomePagina(QStringLiteral("content_"), base);

    // All or none: every page under a temporary name beside the user's other files first; only
    // once all are written do they take their names, in the order written: the timetable pages
    // first and the index last, so that a failure before leaves the earlier site as it was, and a
    // menu or an index in place never names a page that is not. The index is opened first: when
    // it cannot be, nothing else is written, and the message names the chosen file.
    CGravacaoPasta gravacao(pasta.absolutePath());
    QString erro;
    const int ficheiroIndice = gravacao.Cria(indice.fileName(), erro);
    if (ficheiroIndice < 0) {
        NotifyErrorBox(CFicheiroSaida::TextoErro(CFicheiroSaida::ErroAbertura, caminho, erro));
        return {};
    }
    QString falha;
    auto grava = [&](int i, const QString& destino, const QString& html) {
        if (!gravacao.Grava(i, CFicheiroSaida::TextoCrLf(html), erro)) {
            falha = CFicheiroSaida::TextoErro(CFicheiroSaida::ErroEscrita, destino, erro);
            return false;
        }
        return true;
    };
    auto cria = [&](const QString& nome, const QString& html) {
        const QString destino = pasta.filePath(nome);
        const int i = gravacao.Cria(nome, erro);
        if (i < 0) {
            falha = CFicheiroSaida::TextoErro(CFicheiroSaida::ErroAbertura, destino, erro);
            return false;
        }
        return grava(i, destino, html);
    };

    Escritos escritos;
    SMenuHTML menu;
    if (const auto arvore = CTreeMenuHTML::Cria(tipo)) {
        if (semanas)
            arvore->AddSolucoes(solucoes);
        else
            arvore->AddHorarios(horarios);
        menu = arvore->Write();
    }
    for (const SMenuHTML::SPagina& pagina : menu.paginas) {
        CProgressHandler::Post(pagina.progresso);
        if (!cria(pagina.nome, pagina.horario->GetPaginaHtml())) {
            NotifyErrorBox(falha);
            return {};
        }
        escritos.insert(pagina.horario);
    }
    const bool gravado =
        cria(paginaTitulo, CPaginaSite::WriteHtmlTitlePage(titulo)) &&
        cria(paginaConteudo, CPaginaSite::WriteHtmlContentPage()) &&
        (menu.html.isEmpty() || cria(paginaMenu, menu.html)) &&
        grava(ficheiroIndice, caminho,
              CPaginaSite::WriteHtmlIndexPage(titulo, paginaTitulo, paginaMenu, paginaConteudo));
    if (!gravado) {
        NotifyErrorBox(falha);
        return {};
    }
    if (!gravacao.Conclui(erro)) {
        NotifyErrorBox(CFicheiroSaida::TextoErro(CFicheiroSaida::ErroEscrita, caminho, erro));
        return {};
    }
    return escritos;
}
