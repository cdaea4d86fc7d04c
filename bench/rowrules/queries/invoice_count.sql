select count(*) from public.invoices where :scope;
