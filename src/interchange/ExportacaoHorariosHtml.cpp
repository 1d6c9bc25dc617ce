#include "interchange/ExportacaoHorarios.h"

#include "interchange/PaginaSite.h"
#include "interchange/TreeMenuHTML.h"
#include "model/TemHorario.h"
#include "platform/FicheiroSaida.h"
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

    // The index first: when it cannot be written, nothing else is.
    QString erro;
    auto resultado = CFicheiroSaida::Grava(caminho,
                                           CFicheiroSaida::TextoCrLf(CPaginaSite::WriteHtmlIndexPage(
                                               titulo, paginaTitulo, paginaMenu, paginaConteudo)),
                                           erro);
    if (resultado != CFicheiroSaida::Gravado) {
        NotifyErrorBox(CFicheiroSaida::TextoErro(resultado, caminho, erro));
        return {};
    }
    // Any other page that fails is left out and the site goes on; the first failure is told.
    QString primeiraFalha;
    auto grava = [&](const QString& nome, const QString& html) {
        const QString destino = pasta.filePath(nome);
        resultado = CFicheiroSaida::Grava(destino, CFicheiroSaida::TextoCrLf(html), erro);
        if (resultado != CFicheiroSaida::Gravado && primeiraFalha.isEmpty())
            primeiraFalha = CFicheiroSaida::TextoErro(resultado, destino, erro);
        return resultado == CFicheiroSaida::Gravado;
    };
    grava(paginaTitulo, CPaginaSite::WriteHtmlTitlePage(titulo));
    grava(paginaConteudo, CPaginaSite::WriteHtmlContentPage());

    Escritos escritos;
    if (const auto arvore = CTreeMenuHTML::Cria(tipo)) {
        if (semanas)
            arvore->AddSolucoes(solucoes);
        else
            arvore->AddHorarios(horarios);
        const SMenuHTML menu = arvore->Write();
        // Without its menu the site has no timetable page.
        if (grava(paginaMenu, menu.html)) {
            for (const SMenuHTML::SPagina& pagina : menu.paginas) {
                CProgressHandler::Post(pagina.progresso);
                if (grava(pagina.nome, pagina.horario->GetPaginaHtml()))
                    escritos.insert(pagina.horario);
            }
        }
    }
    if (!primeiraFalha.isEmpty())
        NotifyErrorBox(primeiraFalha);
    return escritos;
}
