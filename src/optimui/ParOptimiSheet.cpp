/*
 * Builds a sheet of three weight pages sharing one record, so each page saves on top of what the
 * others applied.
 */
#include "optimui/ParOptimiSheet.h"

#include "optimui/ParOptDiscPage.h"
#include "optimui/ParOptDocPage.h"
#include "optimui/ParOptTurPage.h"

CParOptimiSheet::CParOptimiSheet(ParamOptimizacao* param, const QString& titulo, QWidget* parent)
    : CFolhaOptimizacao(titulo, parent) {
    AddPagina(new CParOptTurPage(param, this));
    AddPagina(new CParOptDocPage(param, this));
    AddPagina(new CParOptDiscPage(param, this));
}
