/* The FreeType modules the browser build has: what reads and renders a TrueType face. */
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
