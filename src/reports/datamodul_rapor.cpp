/*
 * Builds the report module, which owns the shared ReportEngine and publishes itself through the
 * global Frm_DataModule_Rapor pointer while it lives.
 */
#include "datamodul_rapor.h"

#include "reportengine.h"

TFrm_DataModule_Rapor *Frm_DataModule_Rapor = nullptr;

TFrm_DataModule_Rapor::TFrm_DataModule_Rapor(QObject *parent)
    : QObject(parent), frxReport1(new ReportEngine(this))
{
    setObjectName(QStringLiteral("Frm_DataModule_Rapor"));
    frxReport1->setObjectName(QStringLiteral("frxReport1"));
    Frm_DataModule_Rapor = this;
}

TFrm_DataModule_Rapor::~TFrm_DataModule_Rapor()
{
    if (Frm_DataModule_Rapor == this)
        Frm_DataModule_Rapor = nullptr;
}
